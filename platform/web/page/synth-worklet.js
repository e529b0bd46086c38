// The page's audio worklet: plays the game's own synthesiser, built as a
// WebAssembly module of its own (synth.wasm, from platform/web/worklet/), on
// the browser's audio thread. The page hands it the module's bytes when it
// starts and then each change to the note queue as the game's tick makes it;
// each render quantum asks the synthesiser for what it needs, so a note
// sounds at the next quantum after its message arrives, and the sound goes on
// (a note plays out its length, silence follows) however late the main thread
// is. Nothing is rendered ahead: there is no queue of samples to starve.
//
// The synthesiser's samples are 22050 Hz. A context that runs at another rate
// plays each sample for as many of its own frames as fall within it (exactly,
// by integer steps): the samples themselves are never changed.
const SynthRate = 22050;
const BufferSamples = 128;
// The last few times a note queued on silence was first heard, for the
// page's measurements.
const KeptTimes = 16;

class RiverstepSynth extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.synth);
    this.synth = new WebAssembly.Instance(module, {}).exports;
    this.synth._initialize();
    this.synth.start();
    // Where render() leaves its samples: the same place each time, in a
    // memory that never grows.
    this.samples = new Int16Array(this.synth.memory.buffer, this.synth.render(), BufferSamples);
    this.samples.fill(0);
    this.next = BufferSamples;  // the next sample of this.samples to play
    this.carry = 0;             // frames' worth of 22050ths played of the current sample
    this.buffers = 0;
    this.soundingBuffers = 0;
    // Whether a note queued on silence waits to be heard, and when such notes
    // were heard: the context's time of their first sample.
    this.waiting = false;
    this.heard = [];
    this.port.onmessage = (event) => this.take(event.data);
  }

  // One change to the queue, as platform/web/sound.cpp posts it, or a question
  // (numbered, so that the page knows which answer is this one's).
  take(message) {
    const synth = this.synth;
    switch (message[0]) {
      case 'queue':
        if (synth.queued() === 0) this.waiting = true;
        synth.queue(message[1], message[2], message[3], message[4], message[5]);
        break;
      case 'drop': synth.drop(); break;
      case 'clear': synth.clear(); break;
      case 'report':
        this.port.postMessage({
          asked: message[1], buffers: this.buffers, sounding: this.soundingBuffers, heard: this.heard.splice(0),
        });
        break;
    }
  }

  // The next 128 of the synthesiser's samples.
  renderBuffer(atFrame) {
    const synth = this.synth;
    synth.render();
    this.next = 0;
    ++this.buffers;
    if (this.samples.some((sample) => sample !== 0)) {
      ++this.soundingBuffers;
      // A note queued on silence is heard from this buffer's first frame.
      if (this.waiting && this.heard.length < KeptTimes) this.heard.push(currentTime + atFrame / sampleRate);
      this.waiting = false;
    } else if (synth.queued() === 0) {
      this.waiting = false;
    }
  }

  process(inputs, outputs) {
    const output = outputs[0][0];
    for (let frame = 0; frame < output.length; ++frame) {
      if (this.next === BufferSamples) this.renderBuffer(frame);
      output[frame] = this.samples[this.next] / 32768;
      this.carry += SynthRate;
      while (this.carry >= sampleRate) {
        this.carry -= sampleRate;
        ++this.next;
        if (this.next === BufferSamples && this.carry >= sampleRate) this.renderBuffer(frame);
      }
    }
    return true;
  }
}

registerProcessor('riverstep-synth', RiverstepSynth);
