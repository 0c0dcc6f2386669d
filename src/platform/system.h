// Small services of the operating system that the game uses: message boxes, opening a file
// or address with the desktop's opener, whether a file exists, and the headless switch.
#pragma once

#include <string>

// Headless runs (tests, benchmarks) show no windows: message boxes go to the trace and to
// standard error, and the desktop opener is not started (unless VORLATCH_OPENER names one).
void SetHeadless(bool headless);
bool IsHeadless();

// Shows a modal message box (traced as "message TEXT"). Headless, prints to standard error instead.
void ShowMessage(const std::string& text, const std::string& title = "Vorlatch");

// Asks the desktop to open a file or an address (traced as "open TARGET"). Starts the opener
// (VORLATCH_OPENER, else xdg-open) with fork and exec and an argument vector, never through a
// shell, and does not wait for it. A missing opener is not an error: nothing opens.
void ShellOpen(const std::string& target);

// True when `path` names an existing regular file.
bool FileExists(const std::string& path);
