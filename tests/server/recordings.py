"""Forged recordings, made from a real one: each changes one thing a cheat would."""
import json

BOARD = "upmerge.best_score"


def lines_of(text):
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def text_of(lines):
    return "".join(json.dumps(line) + "\n" for line in lines)


def retimed(lines, index, delta):
    """The recording with line `index` (an event) `delta` frames later, the frame runs cut anew
    around it, as the recorder would have written them."""
    header, body = lines[0], lines[1:]
    dts, events = [], []
    for line in body:
        if "frames" in line:
            dts += [line["dt"]] * line["frames"]
        else:
            events.append(dict(line))
    moved = events[[i for i, l in enumerate(body) if "frames" not in l].index(index - 1)]
    moved["frame"] += delta
    events.sort(key=lambda e: e["frame"])  # stable: the others keep their order
    out, run, at = [header], None, 0
    pending = list(events)
    for frame, dt in enumerate(dts + [None]):
        while pending and pending[0]["frame"] == frame:
            if run:
                out.append(run)
                run = None
            out.append(pending.pop(0))
        if dt is None:
            break
        if run and run["dt"] == dt:
            run["frames"] += 1
        else:
            if run:
                out.append(run)
            run = {"frame": frame, "frames": 1, "dt": dt}
    if run:
        out.append(run)
    return out


def index_of(lines, n, kind="release"):
    """The n-th line with this input."""
    seen = 0
    for i, line in enumerate(lines):
        if line.get("input") == kind:
            seen += 1
            if seen == n:
                return i
    raise ValueError("no %s number %d" % (kind, n))


def with_header(lines, **changes):
    out = [dict(lines[0], **changes)] + lines[1:]
    return out


def inserted(lines, line):
    """`line` at the start of play, before the first frame runs."""
    return [lines[0], line] + lines[1:]


def forgeries(text, score, max_frames):
    """(name, recording text, claimed score, what the refusal says) for each kind of forgery."""
    lines = lines_of(text)
    last = lines[-1]
    end = last["frame"] + last.get("frames", 0)
    moved = retimed(lines, index_of(lines, 3), 45)
    return [
        ("score_edited", text, score + 2, "not %d" % (score + 2)),
        ("event_moved", text_of(moved), score, "differs from the recording"),
        ("header_seed_edited", text_of(with_header(lines, seed=lines[0]["seed"] + 1)), score,
         "differs from the recording"),
        ("header_stored_keys", text_of(with_header(
            lines, prefs={"elmasrak": {"type": "float", "value": 99999.0}})), score,
         "stored data folder"),
        ("header_stored_files", text_of(with_header(lines, files={"player.bin": "00"})), score,
         "stored data folder"),
        ("truncated", text_of(lines[: len(lines) // 2]), score, "no game over"),
        ("cut_mid_line", text[: len(text) // 2], score, "not a recording"),
        ("another_version", text_of(with_header(lines, version="0.0.1")), score,
         "recorded by build 0.0.1"),
        ("over_the_frame_cap", text_of(lines + [{"frame": end, "frames": max_frames, "dt": 1 / 60}]),
         score, "longer than the cap"),
        ("set_pref_command", text_of(inserted(lines, {"frame": 0, "driver": {
            "cmd": "set_pref", "key": "elmasrak", "type": "float", "value": 99999}})), score,
         "sets the game's state"),
        ("random_command", text_of(inserted(lines, {"frame": 0, "driver": {
            "cmd": "random", "next": [3, 3, 3]}})), score, "sets the game's state"),
        ("load_command", text_of(inserted(lines, {"frame": 0, "driver": {
            "cmd": "load", "scene": "Oyun_Ekrani"}})), score, "sets the game's state"),
        ("huge_frame_step", text_of(inserted(lines, {"frame": 0, "frames": 1, "dt": 5.0})),
         score, "frame step"),
    ]
