// The high-score screen (gsHiScores: the table, clearing it, the world table in the browser)
// and the help screen (gsHelp: four pages).
#pragma once

#include <string>
#include <vector>

class TForm1;
class TMenuKit;
class TMenuScreen;

class TScoresAndHelp {
  public:
    explicit TScoresAndHelp(TForm1& form);
    int HelpPage = 1;

  private:
    void EnterHiScores();
    void TickHiScores();
    void LeaveHiScores();
    void EnterHelp();
    void TickHelp();
    void LeaveHelp();
    void NextPage();
    void PreviousPage();

    TForm1& Form;
    TMenuKit& Kit;
    TMenuScreen* Panel = nullptr;
    // The replay file of each row of the table ("" for none), found when the screen opens.
    std::vector<std::string> RowReplays;
};
