#!/usr/bin/env python3
"""An independent transcription of the game core's frame and the six front-end
states, in single precision where the game computes in floats.

Usage: front_end_states.py CASES ANSWERS

CASES holds, per case, the line "case NAME ROWS", ROWS lines "row FONT LINE
COLOUR" with the credit rows, then one line "frame MS CLICK REQUEST" per frame (the clock's milliseconds, 1 when the
left button goes down in that frame, the state the test requests before the
frame or -1), then "end". Every case starts with the clock reset at 0 ms, the
intro current and entered, the game-won flag clear, the random numbers
counting from 7, every loop on channel 3 and the GUI not suppressed.

ANSWERS receives, per case, the line "case NAME" followed by the front end's
calls as the recording front end writes them.
"""

import struct
import sys

MAIN_MENU, INTRO, EXIT_GAME, RESET_GAME, LOAD_GAME, GAME_WON, IN_GAME = 1, 2, 3, 4, 5, 6, 0
NAMES = ["WorldTest", "MainMenu", "Intro", "ExitGame", "ResetGame", "LoadGame", "GameWon"]
SCREENS = ["in_game", "main_menu", "intro", None, "reset_menu", None, "game_won"]


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


MILLI = f32(0.001)
CAP = f32(0.1)


def text(value):
    return "%.9g" % value


class Clock:
    def __init__(self):
        self.start, self.seconds, self.previous, self.delta = 0, 0.0, 0.0, 0.0

    def update(self, now):
        self.previous = self.seconds
        d = (now - self.start) & 0xFFFFFFFF
        if d >= 1 << 31:
            d -= 1 << 32
        s = d * MILLI
        self.seconds = f32(s)
        self.delta = f32(s - self.previous)


class Core:
    def __init__(self):
        self.calls = []
        self.clock = Clock()
        self.rows = []
        self.random = 7
        self.game_won = False
        self.click = False
        self.now = 0
        self.current = INTRO
        self.next = INTRO
        self.suppressed = False
        self.first_entry = True
        self.timer = f32(0.0)
        self.phase = 0
        self.page = 0
        self.texts = []  # the keys of the shown page's texts

    # ---- the front end's answers
    def rec(self, line):
        self.calls.append(line)

    def frame_time(self):
        self.rec("FrameTime -> " + text(self.clock.delta))
        return self.clock.delta

    def capped(self):
        return min(self.frame_time(), CAP)

    def pressed(self):
        self.rec("LeftButtonPressed -> %d" % self.click)
        return self.click

    def screen(self, index):
        screen = SCREENS[index]
        self.rec("ShowScreen " + ("gui/%s.gui" % screen if screen else "-"))

    def front_screen(self, index):
        self.rec("ChangeResolution 800 600")
        self.screen(index)
        self.rec("SetGuiMode 6")

    def waves(self):
        self.rec("PlayLoop waves_loop -> 3")
        self.rec("SetVolume 3 " + text(f32(0.8)))

    def request(self, index):
        self.rec("RequestState %d" % index)
        if 0 <= index <= 6:
            self.next = index

    def credit_rows(self):
        self.rec("CreditRows -> %d" % len(self.rows))
        return self.rows

    def delete_texts(self):
        self.rec("DeleteTexts %d" % len(self.texts))
        self.texts = []

    # ---- the states
    def enter(self, index):
        if index == INTRO:
            self.phase, self.timer = 0, f32(0.0)
            self.screen(INTRO)
            self.rec("SetGuiMode 6")
            self.waves()
            self.rec("OpenDialog TarnwellLogo")
        elif index == MAIN_MENU:
            self.waves()
            self.front_screen(MAIN_MENU)
            won = self.first_entry
            if not won:
                self.rec("IsGameWon -> %d" % self.game_won)
                won = self.game_won
            if won:
                self.rec("OpenDialog MainMenu")
                self.first_entry = False
                self.rec("ClearGameWon")
                self.game_won = False
            else:
                self.rec("ReloadProgress")
                self.rec("OpenDialog ScenarioScreen")
        elif index == LOAD_GAME:
            self.timer = f32(0.0)
        elif index == EXIT_GAME:
            self.timer = f32(0.0)
            self.front_screen(EXIT_GAME)
            self.rec("OpenDialog ExitGame")
        elif index == RESET_GAME:
            self.front_screen(RESET_GAME)
        elif index == GAME_WON:
            self.timer, self.page = f32(0.0), 0
            self.rec("StopAllSounds")
            self.delete_texts()
            self.front_screen(GAME_WON)
            self.rec("PlayMusicFile night6.mp3")
            self.show_page(0)

    def exit(self, index):
        if index == GAME_WON:
            self.rec("StopMusic")

    def show_page(self, page):
        self.rec("CloseAllDialogs")
        self.rec("OpenDialog GameWon%d" % (page % 9))
        self.delete_texts()
        rows = self.credit_rows()
        for i in range(36):
            if 36 * page + i >= len(rows):
                break
            font, line, colour = rows[36 * page + i]
            column, row = i // 12, i % 12
            self.rec("AddText CREDIT_ENTRY_%d %d %d %d %d %d %d 4" % (
                line, 40 + 248 * column, 160 + 30 * row, 264 + 248 * column, 190 + 30 * row, font, colour))
            self.texts.append("CREDIT_ENTRY_%d" % line)

    def state_update(self, index):
        if index == INTRO:
            self.timer = f32(self.timer + self.capped())
            if self.timer > 5.0:
                self.timer = f32(0.0)
                if self.phase == 0:
                    self.phase = 1
                    self.rec("OpenDialog FrontScreen")
                else:
                    self.request(MAIN_MENU)
            if self.pressed():
                self.timer = f32(5.0)
        elif index == LOAD_GAME:
            self.timer = f32(self.timer + self.frame_time())
            if self.timer > CAP:
                self.request(IN_GAME)
        elif index == EXIT_GAME:
            self.timer = f32(self.timer + self.capped())
            if self.timer > 15.0:
                self.request(INTRO)
            if self.pressed():
                self.timer = f32(15.0)
        elif index == RESET_GAME:
            number = self.random
            self.random += 1
            self.rec("Random -> %d" % number)
            self.rec("OpenDialog " + ("LoadingScreen1" if number % 2 else "LoadingScreen2"))
            self.request(LOAD_GAME)
        elif index == GAME_WON:
            self.timer = f32(self.timer + self.capped())
            n = len(self.credit_rows())
            last = (n - 1) // 36 if n > 0 else 0
            if self.pressed() or (self.timer > 20.0 and self.page != last):
                self.timer = f32(0.0)
                self.page += 1
                if self.page < last + 1:
                    self.show_page(self.page)
                else:
                    self.request(MAIN_MENU)
                    self.rec("SetGameWon")
                    self.game_won = True

    def post_draw(self, index):
        if index == GAME_WON:
            self.rec("DrawTexts %d" % len(self.texts))
            for key in self.texts:
                self.rec("Refresh " + key)
                self.rec("Draw " + key)

    # ---- the game core's frame
    def update(self):
        switching = self.next != self.current
        long_frame = switching and IN_GAME in (self.current, self.next)
        if long_frame:
            self.rec("NoteAudioSuspended")
        if switching:
            self.suppressed = self.current == IN_GAME and self.next == LOAD_GAME
            self.exit(self.current)
            self.current = self.next
            self.enter(self.current)
            self.clock.update(self.now)
            self.rec("ClearMouseRecords")
        if long_frame:
            self.rec("NoteAudioResumed")
        self.clock.update(self.now)
        self.rec("UpdateInput")
        self.state_update(self.current)
        self.rec("UpdateCursor")
        if not self.suppressed:
            self.rec("UpdateGui " + text(self.clock.delta))
        self.rec("UpdateSound " + text(self.clock.delta))
        self.rec("UpdateLoopSounds " + text(self.clock.delta))
        self.rec("IsKeyHeld 42 -> 0")

    def draw(self):
        self.rec("ResetClip")
        if not self.suppressed:
            self.rec("DrawGui")
        self.rec("PresentWorld 0")
        self.post_draw(self.current)
        if not self.suppressed:
            self.rec("DrawGuiOverlay")
        self.rec("Present")
        self.rec("AfterPresent")


def main(argv):
    with open(argv[1], encoding="utf-8") as handle:
        lines = handle.read().splitlines()
    out = []
    core = None
    for line in lines:
        words = line.split()
        if words[0] == "case":
            core = Core()
            out.append("case " + words[1])
            core.enter(INTRO)
        elif words[0] == "row":
            core.rows.append(tuple(int(word) for word in words[1:4]))
        elif words[0] == "frame":
            core.now, core.click, request = int(words[1]), words[2] == "1", int(words[3])
            if 0 <= request <= 6:
                core.next = request
            core.update()
            core.draw()
        elif words[0] == "end":
            out.extend(core.calls)
    with open(argv[2], "w", encoding="utf-8") as handle:
        handle.write("".join(line + "\n" for line in out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
