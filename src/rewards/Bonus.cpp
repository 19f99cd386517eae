/*
 * Runs the prize game as two coroutines in a row. StartBonusGame disables the buttons and starts
 * Strip, which scrolls the pictures until its time is up; Check then finds the winner, pays it
 * through PayPrize and starts Award, which shows the picture and enables the buttons again.
 * isStart stays true until Award ends, and meanwhile a second start or a close of the board is
 * ignored. A picture's index in imgBonus is also its row in kPrizeTable, so the two orders must
 * match.
 */
#include "rewards/Bonus.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/PrefsStore.h"
#include "screens/MessageWindow.h"

namespace {

float WidthOf(const engine::Image* image) {
    auto* rt = image->GetComponent<engine::RectTransform>();
    return rt ? rt->rect().w : 0.0f;
}

// Where an element stands on screen: its pivot, in screen pixels.
engine::Vector2 PivotOnScreen(const engine::Component& element) {
    auto* rt = element.GetComponent<engine::RectTransform>();
    return rt ? rt->LocalToScreen({0, 0}) : engine::Vector2{};
}

// t is clamped to 0..1, so a late frame cannot carry the result past b; Award relies on this to
// land exactly on its end points.
engine::Vector3 LerpV(engine::Vector3 a, engine::Vector3 b, float t) {
    const float k = engine::Mathf::Clamp01(t);
    return a + (b - a) * k;
}

}  // namespace

void Bonus::SetButtons(bool interactable) {
    if (btnBonusBack)
        btnBonusBack->interactable = interactable;
    if (btnBonusStart)
        btnBonusStart->interactable = interactable;
}

Bonus::Prize Bonus::PrizeOf(int picture) {
    // A negative index pays the first entry, so the lookup stays inside the table for every int.
    const int last = static_cast<int>(kPrizeTable.size()) - 1;
    return kPrizeTable[static_cast<size_t>(std::clamp(picture, 0, last))];
}

namespace {
std::string Amount(const Bonus::Prize& prize, bool upper) {
    // Tickets go first: a prize with both would be named by its tickets alone, though PayPrize
    // would pay both. {0, 2} gives "2 TICKETS" or "2 Tickets".
    if (prize.tickets > 0)
        return std::to_string(prize.tickets) +
               (upper ? (prize.tickets == 1 ? " TICKET" : " TICKETS")
                      : (prize.tickets == 1 ? " Ticket" : " Tickets"));
    return std::to_string(prize.coins) + (upper ? " COINS" : " Coins");
}
}  // namespace

std::string Bonus::PrizeCaption(int picture) {
    return Amount(PrizeOf(picture), true);
}

std::string Bonus::WinMessage(int picture) {
    return "You Won " + Amount(PrizeOf(picture), false);
}

void Bonus::StartBonusGame() {
    StartBonusGame(0);
}

void Bonus::StartBonusGame(int tickets) {
    if (isStart)
        return;
    isStart = true;
    // The tickets are only noted here; PayPrize takes them from the player at the end. A negative
    // count becomes 0, a game that costs nothing.
    held_ = std::max(tickets, 0);
    SetButtons(false);
    StartCoroutine(Strip());
}

void Bonus::BackBonusGame() {
    if (isStart || !check)
        return;
    if (engine::Transform* board = check->transform().parent())
        board->gameObject().SetActive(false);
}

void Bonus::ShowAward(engine::RectTransform* rct) {
    if (rct)
        StartCoroutine(Award(rct));
}

void Bonus::Wrap() {
    const size_t n = imgBonus.size();
    if (n == 0)
        return;
    const float width = WidthOf(imgBonus[0]);
    for (size_t i = 0; i < n; ++i) {
        engine::Transform& picture = imgBonus[i]->transform();
        // A picture at or left of minx goes one width to the right of its predecessor in the
        // array; picture 0 follows the last one. With six pictures 200 apart and picture 0 at
        // -480, the last stands at 520, so picture 0 moves to 720. Going in array order matters:
        // if picture 1 is past the limit too, it lines up behind the new place of picture 0.
        if (picture.localPosition().x > minx)
            continue;
        const engine::Transform& before = imgBonus[i == 0 ? n - 1 : i - 1]->transform();
        engine::Vector3 p = before.localPosition();
        p.x += width;
        // The copied position brings the neighbour's y and z along; picture 0 keeps its own.
        if (i == 0) {
            p.y = picture.localPosition().y;
            p.z = picture.localPosition().z;
        }
        picture.localPosition(p);
    }
}

engine::Task Bonus::Strip() {
    minx = kMinX;
    float timer = 0;
    const float s = static_cast<float>(engine::Random::Range(200, 400));
    const float t = static_cast<float>(engine::Random::Range(7, 11));
    co_await engine::NextFrame();
    for (;;) {
        const float dt = engine::Time::deltaTime();
        timer += dt;
        const float a = ac.Evaluate(timer / t);
        // The curve value 1 means standstill: with a = 3, s = 300 and a frame of 0.02 s the strip
        // moves 12 units left. Wrap runs after each move, so Check judges the final places.
        for (engine::Image* picture : imgBonus)
            picture->transform().Translate({-dt * (a - 1) * s, 0, 0}, engine::Space::Self);
        Wrap();
        if (timer > t) {
            Check();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Image* Bonus::Nearest() const {
    if (!check)
        return nullptr;
    const engine::Vector2 marker = PivotOnScreen(*check);
    engine::Image* best = nullptr;
    float bestDistance = 0;
    for (engine::Image* picture : imgBonus) {
        const float d = (PivotOnScreen(*picture) - marker).magnitude();
        if (!best || d < bestDistance) {
            best = picture;
            bestDistance = d;
        }
    }
    return best;
}

void Bonus::Check() {
    if (engine::Image* winner = Nearest()) {
        // Turns the winning pointer back into its index, which selects the prize.
        for (size_t i = 0; i < imgBonus.size(); ++i)
            if (imgBonus[i] == winner)
                PayPrize(static_cast<int>(i));
        ShowAward(winner->GetComponent<engine::RectTransform>());
    } else {
        // Without a marker or pictures the game ends here and no ticket is taken, as only PayPrize
        // takes them.
        isStart = false;
        held_ = 0;
        SetButtons(true);
    }
}

void Bonus::PayPrize(int picture) {
    lastWinner = picture;
    PlayerManager* player = PlayerManager::Instance;
    if (!player)
        return;
    const Prize prize = PrizeOf(picture);
    {
        // The ticket the spin cost and the prize it won are one save.
        PrefsStore::Transaction spin;
        // GetTickets takes the staked tickets; when it fails, neither prize nor message follows.
        // With nothing held the call is skipped and the prize is still paid.
        if (held_ > 0 && !player->GetTickets(held_)) {
            held_ = 0;
            return;  // the ticket is gone (spent elsewhere): nothing was staked
        }
        held_ = 0;
        if (prize.coins > 0)
            player->AddCoins(prize.coins);
        if (prize.tickets > 0)
            player->AddTickets(prize.tickets);
        spin.Commit();
    }
    MessageWindow::Show(WinMessage(picture));
    if (onWin)
        onWin();
}

engine::Task Bonus::Award(engine::RectTransform* rct) {
    engine::Transform& winner = rct->transform();
    if (check)
        check->gameObject().SetActive(false);
    winner.SetAsLastSibling();
    // The pictures and the marker share the board as their parent, so the winner travels in
    // the board's space from its place in the strip to the marker and back.
    const engine::Vector3 origin = winner.localPosition();
    engine::Vector3 target = origin;
    if (check) {
        // The offset between the two pivots on screen, in the units of the board (the
        // winner's parent), whose scale on screen converts pixels back to local units.
        const engine::Vector2 offsetOnScreen = PivotOnScreen(*check) - PivotOnScreen(*rct);
        float unit = 1;
        if (engine::Transform* board = winner.parent())
            if (auto* boardRect = board->gameObject().GetComponent<engine::RectTransform>())
                unit = (boardRect->LocalToScreen({1, 0}) - boardRect->LocalToScreen({0, 0}))
                           .magnitude();
        // On a board drawn at scale 2, an offset of 300 pixels becomes 150 local units. A board
        // scaled to nothing gives 0, and the winner then stays in place instead of dividing by
        // zero.
        if (unit > 0)
            target = origin + engine::Vector3{offsetOnScreen.x / unit, offsetOnScreen.y / unit, 0};
    }
    float timer = 0;
    co_await engine::NextFrame();
    for (;;) {
        timer += engine::Time::deltaTime();
        // Timeline in seconds: 0 to 0.5 travel to the marker, up to 2 scaling along ac2, then a
        // pause until 4.5, and the way back until 5.
        if (timer <= 2) {
            if (timer < 0.5f)
                winner.localPosition(LerpV(origin, target, timer * 2));
            else
                winner.localPosition(target);
            const float k = 2 * ac2.Evaluate(timer * 0.5f);
            winner.localScale({k, k, winner.localScale().z});
        }
        if (timer > 4.5f) {
            const float f = (timer - 4.5f) * 2;
            // This step runs before the end test below, so the last frame, where f is at least 1,
            // puts the picture exactly on its origin at scale 1.
            winner.localPosition(LerpV(target, origin, f));
            winner.localScale(LerpV(winner.localScale(), engine::Vector3::one(), f));
        }
        if (timer >= 5) {
            isStart = false;
            if (check)
                check->gameObject().SetActive(true);
            SetButtons(true);
            co_return;
        }
        co_await engine::NextFrame();
    }
}
