#pragma once
// Doubly linked lists: nodes derive from CMutLink, list managers from CMutLinkMng.
// The node put in last is the top, the node put in first the bottom.
#include <cstdint>

namespace tesslin {

class CMutLink {
public:
    CMutLink() = default;
    CMutLink(const CMutLink&) = delete;
    CMutLink& operator=(const CMutLink&) = delete;
    virtual ~CMutLink() {}

    virtual CMutLink* GetLink() = 0;  // the node itself
    virtual void Release() {}         // ends the node's life; a plain link has nothing to end

    CMutLink* lower = nullptr;  // put in just before this node; null at the bottom
    CMutLink* upper = nullptr;  // put in just after this node; null at the top
};

class CMutLinkMng {
public:
    CMutLinkMng() = default;
    CMutLinkMng(const CMutLinkMng&) = delete;
    CMutLinkMng& operator=(const CMutLinkMng&) = delete;
    ~CMutLinkMng() {}  // deliberately not virtual: managers are never deleted through the base

    virtual CMutLinkMng* GetMng();
    // Takes over the chain whose top node is `newTop` (walking its `lower` links).
    virtual void SetTop(CMutLink* newTop);

    // Releases every node and empties the list; what the nodes carry is not touched.
    void RemoveAll();

    std::int32_t count = 0;
    std::int32_t cursorIndex = 0;  // position number that goes with `cursor`
    CMutLink* top = nullptr;
    CMutLink* cursor = nullptr;
    CMutLink* bottom = nullptr;
};

}  // namespace tesslin
