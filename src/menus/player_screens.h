// The player screens: the first player's name (gsAddPlayer), the player list (gsChangePlayer)
// where the current player is chosen, a further player's name (gsAddPlayerFromList) and the
// delete confirmation (gsDeletePlayer).
#pragma once

#include "platform/sprite.h"

#include <string>

class TForm1;
class TMenuKit;
class TMenuScreen;

// The pulsing highlight of the selected row of the player list.
class TChooseLine : public TSprite {
  public:
    TChooseLine(TOmegaSprite* engine, TOmegaImageList& images, const int& selectedRow);
    void DoMove(int moveCount) override;
    int Step = 5;

  private:
    const int& SelectedRow;
};

class TPlayerScreens {
  public:
    explicit TPlayerScreens(TForm1& form);

    // Spaces dropped from both ends of a typed name.
    static std::string CleanName(const std::string& text);
    // A cleaned name the file could not give back as typed (a "%" at its end) is refused with a
    // message box saying why; true then.
    static bool RefusedName(const std::string& name);

    int SelectedRow = 0;

  private:
    void BuildNameBox(uint8_t r, uint8_t g, uint8_t b, const std::string& text);
    void EnterAddPlayer();
    void TickAddPlayer();
    void LeaveAddPlayer();
    void AddFirstPlayer();
    void EnterChangePlayer();
    void TickChangePlayer();
    void LeaveChangePlayer();
    void RowUp();
    void RowDown();
    void Select();
    void EnterAddFromList();
    void TickAddFromList();
    void LeaveAddFromList();
    void AddPlayer();
    void EnterDeletePlayer();
    void TickDeletePlayer();
    void LeaveDeletePlayer();
    void DeleteSelected();

    TForm1& Form;
    TMenuKit& Kit;
    TMenuScreen* Panel = nullptr;
    TChooseLine* ChooseLine = nullptr;
};
