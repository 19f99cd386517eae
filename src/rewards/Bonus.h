#pragma once
// The bonus ticket game on the garage's bonus page: a strip of prize pictures scrolls left,
// fast and then slowing along a speed curve, wrapping round endlessly; after a random 7 to 10
// seconds the picture nearest the marker wins, is shown enlarged on the marker for a few
// seconds and goes back to its place. Each picture stands for a prize of coins or tickets:
// the winner's prize is paid, with the ticket the spin cost, in one save as the winner is
// shown, and a message says what was won.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

class Bonus : public engine::Component {
  public:
    engine::Button* btnBonusBack = nullptr;
    engine::Button* btnBonusStart = nullptr;
    // Prize pictures, left to right in array order, all as wide as the first.
    std::vector<engine::Image*> imgBonus;
    // The marker; its parent is the bonus board.
    engine::Image* check = nullptr;
    engine::AnimationCurve ac;   // strip speed over normalised time 0..1 (above 1 moves left)
    engine::AnimationCurve ac2;  // winner's enlargement over normalised time 0..1
    float minx = -477;
    bool isStart = false;

    static constexpr float kMinX = -477;
    static constexpr int kTicketsPerGame = 1;

    // What one prize picture pays.
    struct Prize {
        int coins = 0;
        int tickets = 0;
    };
    // The prize of picture i of the strip, in strip order: coins, a ticket, a gift, a star,
    // a trophy, a boost can. Pictures past the table pay its last entry.
    static constexpr std::array<Prize, 6> kPrizeTable = {
        {{500, 0}, {0, 2}, {1000, 0}, {1500, 0}, {3000, 0}, {700, 0}}};
    static Prize PrizeOf(int picture);
    // "500 COINS", "2 TICKETS": the caption under a prize picture.
    static std::string PrizeCaption(int picture);
    // "You Won 500 Coins", "You Won 2 Tickets": the message when it wins.
    static std::string WinMessage(int picture);

    // Called after a prize was paid (the garage refreshes its counters).
    std::function<void()> onWin;
    // The picture that won the last game (-1 before the first).
    int lastWinner = -1;

    bool IsOK() const { return !isStart; }
    void StartBonusGame();
    // Starts a game that holds `tickets` tickets of the player's: they are taken from the
    // wallet together with the prize, in one save, when the winner is known.
    void StartBonusGame(int tickets);
    // Tickets the running game holds (0 when idle).
    int heldTickets() const { return isStart ? held_ : 0; }
    void BackBonusGame();
    void ShowAward(engine::RectTransform* rct);
    // The picture nearest the marker (the earlier one on a tie), or null without pictures.
    engine::Image* Nearest() const;

  private:
    engine::Task Strip();
    engine::Task Award(engine::RectTransform* rct);
    void Check();
    void Wrap();
    void SetButtons(bool interactable);
    void PayPrize(int picture);

    int held_ = 0;
};
