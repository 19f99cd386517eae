// Who hears a notification when components come and go: the world remembers which of an
// object's components listen, and must notice every change of the component list, also one
// made by a handler in the middle of a delivery.
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Writes its own name into a shared log for each notification it hears.
class Named : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnTriggerEnter(Collider&) override { log->push_back(name + ":Enter"); }
    void OnTriggerStay(Collider&) override { log->push_back(name + ":Stay"); }
};

// Adds a listener next to itself on its first enter.
class Adder : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider&) override {
        log->push_back("Adder:Enter");
        if (added)
            return;
        added = true;
        auto* n = gameObject().AddComponent<Named>();
        n->log = log;
        n->name = "Added";
    }
    bool added = false;
};

class PhysicsListenersTest : public PhysicsTest {
  protected:
    std::vector<std::string> log;
    Named* AddNamed(GameObject* go, const std::string& name) {
        auto* n = go->AddComponent<Named>();
        n->log = &log;
        n->name = name;
        return n;
    }
};

TEST_F(PhysicsListenersTest, AListenerAddedByAHandlerHearsWhatTheListWalkGaveIt) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* adder = zone->AddComponent<Adder>();
    adder->log = &log;
    AddNamed(zone, "Before");
    MakeBox("Car", {0, 0, 0});
    Step();
    // The new component is enabled at once and joins the end of the list, so the walk reaches
    // it in the same delivery.
    EXPECT_EQ(log, (std::vector<std::string>{"Adder:Enter", "Before:Enter", "Added:Enter"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Before:Stay", "Added:Stay"}));
}

TEST_F(PhysicsListenersTest, EveryListenerOfACrowdedObjectHearsInOrder) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) {
        AddNamed(zone, "L" + std::to_string(i));
        expected.push_back("L" + std::to_string(i) + ":Enter");
    }
    MakeBox("Car", {0, 0, 0});
    Step();
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsListenersTest, AReplacedListenerIsHeardInsteadOfTheOldOne) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Named* first = AddNamed(zone, "First");
    MakeBox("Car", {0, 0, 0});
    Step();
    ASSERT_EQ(log, (std::vector<std::string>{"First:Enter"}));
    // Same number of components afterwards, in a different list.
    Destroy(first);
    AddNamed(zone, "Second");
    log.clear();
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Second:Stay", "Second:Stay"}));
}

TEST_F(PhysicsListenersTest, AListenerSwitchedOffAndOnIsSkippedOnlyWhileOff) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Named* a = AddNamed(zone, "A");
    AddNamed(zone, "B");
    MakeBox("Car", {0, 0, 0});
    Step();
    a->enabled(false);
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B:Stay"}));
    a->enabled(true);
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Stay", "B:Stay"}));
}

}  // namespace
}  // namespace physics_test
