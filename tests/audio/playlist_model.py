#!/usr/bin/env python3
"""A transcription of the playlist's stepping, starting and track ends.

Usage: playlist_model.py CASES ANSWERS

CASES holds one case a line, space-separated:
  TRACKS FILTER CURRENT PLAYING OPS
TRACKS is a comma-separated list of tracks, each its set (0 or 1) followed
by "r" when it carries the repeat mark (the last such track keeps it) and "f" when it cannot be played.
CURRENT is the index given to SetCurrent; PLAYING 1 plays the current track
first. OPS is a comma-separated list:
  N Next | P Previous | S Start | X Stop | E the track ends, then CheckTrackEnd
  Q CheckTrackEnd while the music still plays | C<k> SetCurrent(k)
  R<k> MarkForRemoval(k) then RemoveMarked | M<k> SetRepeat(k, true)
ANSWERS gets one line per case: for each operation the current index, "+"
or "-" for the playing flag, and the music calls it made ("p<k>" plays the
track first listed as k, "s" stops), e.g. "3+p3 1-s".
"""

import sys


class Playlist:
    def __init__(self, specs, filt):
        self.tracks = [{"id": k, "set": int(s[0]), "repeat": "r" in s, "fail": "f" in s}
                       for k, s in enumerate(specs)]
        # The marks are set one by one, so only the last one stays.
        marked = [t for t in self.tracks if t["repeat"]]
        for t in marked[:-1]:
            t["repeat"] = False
        self.filter = filt
        self.current = 0
        self.playing = False
        self.music = False  # the stream plays
        self.calls = []

    def clamped(self):
        n = len(self.tracks)
        return 0 if n == 0 else min(max(self.current, 0), n - 1)

    def play(self):
        if not self.tracks:
            return False
        self.current = self.clamped()
        track = self.tracks[self.current]
        self.calls.append("p%d" % track["id"])
        self.music = not track["fail"]
        self.playing = self.music
        return self.playing

    def stop(self):
        self.calls.append("s")
        self.music = False
        self.playing = False

    def set_current(self, k):
        n = len(self.tracks)
        self.current = 0 if n == 0 else min(max(k, 0), n - 1)

    def step(self, step):
        n = len(self.tracks)
        if n == 0:
            return
        start = self.clamped()
        self.current = start
        if not self.tracks[start]["repeat"]:
            def wrap(j):
                return 0 if j >= n else (n - 1 if j < 0 else j)
            j = wrap(start + step)
            self.current = j
            if self.filter != 2:
                while self.tracks[j]["set"] != self.filter:
                    if j == start:
                        self.calls.append("s")
                        self.music = False
                        self.playing = False
                        return
                    j = wrap(j + step)
                    self.current = j
                if not self.playing:
                    return
        self.current = self.clamped()
        self.play()

    def check_end(self):
        if not self.playing or self.music:
            return False
        self.step(1)
        return True

    def start(self):
        self.current = 0
        if not self.tracks:
            return
        if self.filter != 2:
            found = [k for k, t in enumerate(self.tracks) if t["set"] == self.filter]
            if not found:
                return
            self.current = found[0]
        self.play()


def run(line):
    tracks, filt, current, playing, ops = line.split()
    pl = Playlist(tracks.split(","), int(filt))
    pl.set_current(int(current))
    if playing == "1":
        pl.play()
    out = []
    for op in ops.split(","):
        pl.calls = []
        kind, arg = op[0], op[1:]
        if kind == "N":
            pl.step(1)
        elif kind == "P":
            pl.step(-1)
        elif kind == "S":
            pl.start()
        elif kind == "X":
            pl.stop()
        elif kind == "E":
            pl.music = False
            pl.check_end()
        elif kind == "Q":
            pl.check_end()
        elif kind == "C":
            pl.set_current(int(arg))
        elif kind == "R":
            k = int(arg)
            if 0 <= k < len(pl.tracks):
                del pl.tracks[k]
        elif kind == "M":
            k = int(arg)
            if 0 <= k < len(pl.tracks):
                for t in pl.tracks:
                    t["repeat"] = False
                pl.tracks[k]["repeat"] = True
        out.append("%d%s%s" % (pl.current, "+" if pl.playing else "-", ",".join(pl.calls)))
    return " ".join(out)


def main(argv):
    with open(argv[1]) as cases:
        answers = [run(line) for line in cases if line.strip()]
    with open(argv[2], "w") as handle:
        handle.write("\n".join(answers) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
