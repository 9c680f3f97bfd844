#pragma once

// What Print tells the user: where it wrote the page, with a way to its folder, or, when the
// desktop could not open the page, that it could not and where the page lies.

class CommandRow;
class MainScreen;

namespace print_feedback {

void connectTo(MainScreen& screen, CommandRow& commandRow);

}  // namespace print_feedback
