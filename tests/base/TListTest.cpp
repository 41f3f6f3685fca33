/*
 * Checks that lists and maps of shared objects keep their order, counts and membership, above all
 * when a list changes while a range-for loop is walking it. ListOf builds a list of items named by
 * letter and keeps a second pointer to each, so a test can remove an exact object; Names reads the
 * list back as a string to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TList.h"
#include "base/TMap.h"

namespace {

struct Item : TObject {
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
};

struct Other : TObject {};

// Item i is named 'A' + i, so items must start out empty for a letter to lead back to its index.
std::shared_ptr<TList> ListOf(std::vector<std::shared_ptr<Item>>& items, int count) {
    auto list = TList::Create();
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_shared<Item>(std::string(1, static_cast<char>('A' + i))));
        list->AddLast(items.back());
    }
    return list;
}

std::string Names(const TList& list) {
    std::string out;
    for (const auto& object : list) {
        // The cast result is used directly, so the list may hold only Item objects.
        out += As<Item>(object)->name;
    }
    return out;
}

} // namespace

// Each case walks ABCDE and removes some elements when the pass reaches one letter. Removing B, C
// and D while standing on B must carry the pass on to E: visited is ABE and AE is left.
TEST(TList, PassSurvivesRemovalsDuringIt) {
    struct Case {
        const char* what;
        char removeWhenAt;  // the element the pass stands on when removing
        const char* remove; // elements removed at that moment
        const char* visited;
        const char* left;
    };
    const Case cases[] = {
        {"the current element", 'B', "B", "ABCDE", "ACDE"},
        {"the next element", 'B', "C", "ABDE", "ABDE"},
        {"the current and the next two", 'B', "BCD", "ABE", "AE"},
        {"an element already passed", 'C', "A", "ABCDE", "BCDE"},
        {"everything", 'A', "ABCDE", "A", ""},
        {"the last element from the one before", 'D', "DE", "ABCD", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<Item>> items;
        auto list = ListOf(items, 5);
        std::string visited;
        for (const auto& object : *list) {
            auto item = As<Item>(object);
            visited += item->name;
            if (item->name[0] == c.removeWhenAt) {
                for (const char* r = c.remove; *r; ++r) {
                    // The letter gives the index, 'C' being 2. The items vector keeps removed
                    // objects alive, so the pointers stay usable.
                    list->Remove(items[static_cast<size_t>(*r - 'A')]);
                }
            }
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(Names(*list), c.left);
        // Count is compared separately from the walk, so a counter that drifts from the real
        // contents is noticed.
        EXPECT_EQ(list->Count(), static_cast<int>(std::string(c.left).size()));
    }
}

TEST(TList, ElementsAppendedDuringAPassAreVisited) {
    std::vector<std::shared_ptr<Item>> items;
    auto list = ListOf(items, 2);
    std::string visited;
    for (const auto& object : *list) {
        visited += As<Item>(object)->name;
        // True only after the first element, so a single Z is appended; appending on every step
        // would keep the pass running forever.
        if (visited.size() == 1) {
            list->AddLast(std::make_shared<Item>("Z"));
        }
    }
    EXPECT_EQ(visited, "ABZ");
}

TEST(TList, RemovingTheLastWhileStandingOnItThenAppendingEndsThePass) {
    std::vector<std::shared_ptr<Item>> items;
    auto list = ListOf(items, 2);
    std::string visited;
    for (const auto& object : *list) {
        visited += As<Item>(object)->name;
        // Holds once at most: if Z is visited as well, visited becomes "ABZ" and nothing more is
        // removed or added.
        if (visited == "AB") {
            list->Remove(items[1]);
            list->AddLast(std::make_shared<Item>("Z"));
        }
    }
    // Appended elements may or may not be visited; the pass must simply end cleanly.
    EXPECT_EQ(visited.substr(0, 2), "AB");
    EXPECT_EQ(Names(*list), "AZ");
}

TEST(TList, RemovingAnAbsentElementOrTwiceDoesNothing) {
    std::vector<std::shared_ptr<Item>> items;
    auto list = ListOf(items, 3);
    // A different object with the same name: removal goes by identity, so the list's own A stays.
    list->Remove(std::make_shared<Item>("A"));
    list->Remove(nullptr);
    list->Remove(items[1]);
    list->Remove(items[1]);
    EXPECT_EQ(Names(*list), "AC");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_FALSE(list->Contains(items[1]));
    EXPECT_EQ(list->First(), items[0]);
    EXPECT_EQ(list->Last(), items[2]);
}

TEST(TList, DownCastSkipsElementsOfAnotherType) {
    auto list = TList::Create();
    list->AddLast(std::make_shared<Other>());
    list->AddLast(std::make_shared<Item>("A"));
    int items = 0;
    for (const auto& object : *list) {
        // As gives null for an object of another type, which lets a loop over a mixed list skip
        // it.
        if (As<Item>(object)) {
            ++items;
        }
    }
    EXPECT_EQ(items, 1);
}

TEST(TList, LongListIsReleasedWithoutExhaustingTheStack) {
    auto list = TList::Create();
    for (int i = 0; i < 500000; ++i) {
        list->AddLast(std::make_shared<Other>());
    }
    EXPECT_EQ(list->Count(), 500000);
    list.reset(); // a recursive release would overflow the stack here
    SUCCEED();
}

TEST(TMap, ReplacesUnderAnExistingKeyAndIteratesInKeyOrder) {
    TMap map;
    auto first = std::make_shared<Item>("first");
    auto second = std::make_shared<Item>("second");
    auto third = std::make_shared<Item>("third");
    map.Insert("PLAYER", first);
    map.Insert("ALIEN1", second);
    // Reusing the key swaps the value without adding an entry, so the count stays 2. ALIEN1 sorts
    // before PLAYER, which puts "second" ahead of "third" in the walk.
    map.Insert("PLAYER", third);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.ValueForKey("PLAYER"), third);
    // Keys are case-sensitive.
    EXPECT_EQ(map.ValueForKey("player"), nullptr);
    std::vector<std::string> order;
    for (const auto& value : map) {
        order.push_back(As<Item>(value)->name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"second", "third"}));
}

TEST(TList, AnObjectAddedTwiceIsRemovedOneNodeAtATime) {
    auto list = TList::Create();
    auto a = std::make_shared<Item>("A");
    auto b = std::make_shared<Item>("B");
    list->AddLast(a);
    list->AddLast(b);
    list->AddLast(a);
    // From A, B, A the front A goes, leaving BA, and Contains must still find the other one.
    list->Remove(a);
    EXPECT_EQ(Names(*list), "BA");
    EXPECT_TRUE(list->Contains(a));
    list->Remove(a);
    EXPECT_EQ(Names(*list), "B");
    EXPECT_FALSE(list->Contains(a));
    // Adding the object again after its last node has gone checks that it can return before Clear
    // empties the list.
    list->AddLast(a);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->Contains(b));
}
