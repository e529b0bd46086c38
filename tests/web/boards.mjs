// What the face must show at each point of the browser test, by segment
// number: some segments lit, some dark, and at least one of someLit lit;
// segments named in none may show anything. Written out here rather than
// taken from the game, as the desktop's end-to-end test does.
export const SegmentCount = 156;
export const StartMarker = 110;
export const GoalMarker = 111;

export const range = (first, last) => Array.from({ length: last - first + 1 }, (_, i) => first + i);

// Bars of a digit: +0 top, +1 upper left, +2 upper right, +3 middle, +4 lower
// left, +5 lower right, +6 bottom.
const ZeroBars = [0, 1, 2, 4, 5, 6];
const OneBars = [2, 5];

function addDigit(board, base, bars) {
  for (let bar = 0; bar < 7; ++bar) (bars.includes(bar) ? board.lit : board.dark).push(base + bar);
}

export const figureSegments = (s) => [10 * s, 10 * s + 6, 10 * s + 7, 10 * s + 8, 10 * s + 9];

export const selfTest = { what: 'the self-test: every segment lit', lit: range(0, SegmentCount - 1), dark: [], someLit: [] };

// Attract mode as it first shows: the start marker alone on the board, the
// digits and lives dark (nothing has been played yet).
export const idle = {
  what: 'attract mode: the start marker alone, digits and lives dark',
  lit: [StartMarker],
  dark: [...range(0, 109), GoalMarker, ...range(130, 155)],
  someLit: [],
};

// Attract mode after a game: the board cleared, the digits and lives as the
// game left them.
export const attractAfterGame = {
  what: 'attract mode: the board cleared',
  lit: [StartMarker],
  dark: [...range(0, 109), GoalMarker],
  someLit: [],
};

export const drifting = {
  what: 'attract mode: lane objects drifting',
  lit: [StartMarker],
  dark: range(0, 109),
  someLit: range(112, 129),
};

// A fresh board of level 0 or 1: plain or crumbling stations with no lanes,
// the figure waiting on the start bank.
export function levelBoard(level, lives) {
  const board = { what: `level ${level}'s board with ${lives} lives`, lit: [StartMarker], dark: [GoalMarker], someLit: [] };
  addDigit(board, 130, ZeroBars);
  addDigit(board, 137, ZeroBars);
  addDigit(board, 144, level === 0 ? ZeroBars : OneBars);
  for (let s = 0; s <= 10; ++s) {
    board.lit.push(10 * s + 1);
    board.dark.push(...figureSegments(s));
  }
  board.dark.push(...range(112, 129));
  for (let marker = 151; marker <= 155; ++marker) (marker < 151 + lives ? board.lit : board.dark).push(marker);
  return board;
}

// The figure after stepping onto station s: head and body with the inner pair
// of legs; where it came from is dark again.
export function figureAt(s) {
  return {
    what: `the figure standing on station ${s}`,
    lit: [10 * s, 10 * s + 7, 10 * s + 8],
    dark: [10 * s + 6, 10 * s + 9, GoalMarker, ...(s === 0 ? [StartMarker] : figureSegments(s - 1))],
    someLit: [],
  };
}

export const onGoalBank = { what: 'the figure on the goal bank', lit: [GoalMarker], dark: figureSegments(10), someLit: [] };
