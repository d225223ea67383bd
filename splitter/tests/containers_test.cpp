/*
 * Checks a doubly linked list through its open fields, where upper links lead towards top and
 * lower links towards bottom. In the queue tests Push adds at top and Pop takes from bottom, so
 * data leave in the order they came. The list tests instead hand SetTop a chain that Chain built
 * from nodes counting their releases, then check what the walk found and what RemoveAll released.
 * ExpectEmpty serves both groups.
 */
#include <gtest/gtest.h>

#include "tesslin/fifo.h"

namespace tesslin {
namespace {

// Leaves out cursorIndex, which has no single value in an empty list: RemoveAll and
// SetTop(nullptr) leave 0, popping the last node leaves -1.
void ExpectEmpty(const CMutLinkMng& list) {
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.top, nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(list.bottom, nullptr);
}

TEST(FifoTest, StartsEmptyAndPopOnEmptyGivesNull) {
    CFifo list;
    ExpectEmpty(list);
    EXPECT_EQ(list.cursorIndex, 0);
    EXPECT_EQ(list.Pop(), nullptr);
    ExpectEmpty(list);
    EXPECT_EQ(list.GetFifo(), &list);
    EXPECT_EQ(list.GetMng(), &list);
}

TEST(FifoTest, PushLinksNewNodesOnTopAndLeavesBottomAndCursor) {
    CFifo list;
    int a = 1, b = 2, c = 3;
    CStackList* first = list.Push(&a);
    EXPECT_EQ(first->data, &a);
    EXPECT_EQ(first->GetLink(), first);
    EXPECT_EQ(list.top, first);
    EXPECT_EQ(list.bottom, first);
    EXPECT_EQ(list.cursor, first);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.cursorIndex, 0);

    CStackList* second = list.Push(&b);
    CStackList* third = list.Push(&c);
    EXPECT_EQ(list.top, third);
    EXPECT_EQ(list.bottom, first);
    EXPECT_EQ(list.cursor, first);
    EXPECT_EQ(list.cursorIndex, 0);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(third->upper, nullptr);
    EXPECT_EQ(third->lower, second);
    EXPECT_EQ(second->upper, third);
    EXPECT_EQ(second->lower, first);
    EXPECT_EQ(first->upper, second);
    EXPECT_EQ(first->lower, nullptr);
}

TEST(FifoTest, PopsInPushOrderThenNull) {
    CFifo list;
    int a = 1, b = 2, c = 3;
    list.Push(&a);
    CStackList* second = list.Push(&b);
    list.Push(&c);

    EXPECT_EQ(list.Pop(), &a);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.bottom, second);
    EXPECT_EQ(list.cursor, second);
    // The popped node lay below second, so the link down to it must be cut, or a walk from top
    // would run past the new bottom.
    EXPECT_EQ(second->lower, nullptr);
    EXPECT_EQ(list.cursorIndex, 1);  // count - 1 before, one less after

    EXPECT_EQ(list.Pop(), &b);
    EXPECT_EQ(list.Pop(), &c);
    ExpectEmpty(list);
    EXPECT_EQ(list.cursorIndex, -1);
    EXPECT_EQ(list.Pop(), nullptr);
    ExpectEmpty(list);
}

TEST(FifoTest, EmptiedListWorksAsNew) {
    CFifo list;
    int a = 1, b = 2;
    list.Push(&a);
    EXPECT_EQ(list.Pop(), &a);
    // The Pop before left cursorIndex at -1, so this Push must set bottom, cursor and index anew,
    // as for a first node.
    CStackList* node = list.Push(&b);
    EXPECT_EQ(list.top, node);
    EXPECT_EQ(list.bottom, node);
    EXPECT_EQ(list.cursor, node);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.cursorIndex, 0);
    EXPECT_EQ(list.Pop(), &b);
    EXPECT_EQ(list.Pop(), nullptr);
}

TEST(FifoTest, RemoveAllEmptiesTheListAndLeavesTheData) {
    CFifo list;
    std::string a = "a", b = "b", c = "c";
    list.Push(&a);
    list.Push(&b);
    list.Push(&c);
    list.RemoveAll();
    ExpectEmpty(list);
    EXPECT_EQ(list.cursorIndex, 0);
    EXPECT_EQ(a + b + c, "abc");
    EXPECT_EQ(list.Pop(), nullptr);
    list.Push(&a);  // usable again; the destructor releases this node
    EXPECT_EQ(list.count, 1);
}

TEST(FifoTest, NullDatumComesBackAsNull) {
    CFifo list;
    list.Push(nullptr);
    // Pop gives null for a stored null and for an empty list alike; count tells the two apart.
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.Pop(), nullptr);
    ExpectEmpty(list);
}

// A node that counts its releases instead of ending.
class CountingLink : public CMutLink {
public:
    CMutLink* GetLink() override { return this; }
    // Deletes nothing, because the tests keep these nodes in local arrays.
    void Release() override { ++releases; }
    int releases = 0;
};

// Links nodes[0] (top) down to nodes[n-1] (bottom).
template <std::size_t n>
void Chain(CountingLink (&nodes)[n]) {
    // Writing i + 1 < n keeps nodes[i + 1] in range: three nodes get the links 0-1 and 1-2.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        nodes[i].lower = &nodes[i + 1];
        nodes[i + 1].upper = &nodes[i];
    }
}

TEST(MutLinkMngTest, RemoveAllReleasesEachNodeOnce) {
    CountingLink nodes[3];
    Chain(nodes);
    CMutLinkMng list;
    list.SetTop(&nodes[0]);
    list.RemoveAll();
    for (const CountingLink& node : nodes) EXPECT_EQ(node.releases, 1);
    ExpectEmpty(list);
}

TEST(MutLinkMngTest, SetTopTakesOverAChain) {
    CountingLink nodes[3];
    Chain(nodes);
    CMutLinkMng list;
    list.SetTop(&nodes[0]);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.cursorIndex, 0);
    EXPECT_EQ(list.top, &nodes[0]);
    EXPECT_EQ(list.cursor, &nodes[0]);
    EXPECT_EQ(list.bottom, &nodes[2]);

    list.count = 7;  // the same top again changes nothing
    list.SetTop(&nodes[0]);
    // A second walk would have counted 3 again, so the 7 shows that SetTop did not walk.
    EXPECT_EQ(list.count, 7);

    list.SetTop(nullptr);
    ExpectEmpty(list);
    EXPECT_EQ(list.cursorIndex, 0);
}

TEST(MutLinkMngTest, ChainLeadingBackToItsTopIsWalkedOnce) {
    CountingLink nodes[3];
    Chain(nodes);
    // Closes the chain to a ring with no null lower link, so a walk has to stop on meeting its
    // first node again.
    nodes[2].lower = &nodes[0];
    nodes[0].upper = &nodes[2];
    CMutLinkMng list;
    list.SetTop(&nodes[0]);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.bottom, &nodes[2]);
    list.RemoveAll();
    for (const CountingLink& node : nodes) EXPECT_EQ(node.releases, 1);
    ExpectEmpty(list);
}

}  // namespace
}  // namespace tesslin
