#pragma once

// The keys every desktop program answers: Save, Save As, Open (Load), Print and Help, in the
// platform's own form (Cmd on a Mac). They act while the home screen is in front.

class CommandRow;
class MainScreen;

void addStandardKeys(MainScreen& screen, CommandRow& commandRow);
