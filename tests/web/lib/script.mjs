// A scripted game played two ways: by finger in the browser, and through the driver's own
// commands by the desktop binary. Steps: {tap: NAME, after}, {throwAt: [X, Y], hold, after}
// (view pixels of a 720 x 1280 view: scaled for the browser's view), {random: [...]},
// {frames: N}, {check: LABEL} (the state and digest are kept under the label).
const VIEW_W = 720;

export function desktopCommands(steps) {
  const out = [];
  for (const s of steps) {
    if (s.tap) out.push({cmd: 'tap', object: s.tap}, {cmd: 'frames', n: 1 + (s.after ?? 1)});
    else if (s.throwAt)
      out.push({cmd: 'press', x: s.throwAt[0], y: s.throwAt[1]}, {cmd: 'frames', n: s.hold ?? 3},
               {cmd: 'release'}, {cmd: 'frames', n: s.after ?? 60});
    else if (s.random) out.push({cmd: 'random', next: s.random});
    else if (s.frames) out.push({cmd: 'frames', n: s.frames});
    else if (s.check) out.push({cmd: 'state'}, {cmd: 'digest'});
  }
  return out;
}

// The checks' states and digests of a desktop run, by label.
export function desktopChecks(steps, answers) {
  const labels = steps.filter((s) => s.check).map((s) => s.check);
  const states = answers.filter((a) => a.state).map((a) => a.state);
  const digests = answers.filter((a) => a.digest).map((a) => a.digest);
  const out = {};
  labels.forEach((l, i) => (out[l] = {state: states[i], digest: digests[i]}));
  return out;
}

// Plays the steps by finger in the browser; `onCheck(label, state, digest)` runs at each check.
export async function playByTouch(game, steps, onCheck = async () => {}) {
  const out = {};
  for (const s of steps) {
    if (s.tap) {
      await game.tapObject(s.tap, s.after ?? 1);
    } else if (s.throwAt) {
      const view = await game.pagePoint(0, 0);
      const k = view.viewW / VIEW_W;
      await game.throwAt(s.throwAt[0] * k, s.throwAt[1] * k, s.hold ?? 3, s.after ?? 60);
    } else if (s.random) {
      await game.ok({cmd: 'random', next: s.random});
    } else if (s.frames) {
      await game.frames(s.frames);
    } else if (s.check) {
      const state = await game.state();
      const digest = await game.digest();
      out[s.check] = {state, digest};
      await onCheck(s.check, state, digest);
    }
  }
  return out;
}
