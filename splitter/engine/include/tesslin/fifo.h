#pragma once
// First-in first-out list of untyped pointers. The list owns its nodes, never the data.
#include "tesslin/mut_link.h"

namespace tesslin {

// A node carrying one datum; Release() destroys the node, never the datum.
class CStackList : public CMutLink {
public:
    explicit CStackList(void* datum) : data(datum) {}
    ~CStackList() override {}

    CMutLink* GetLink() override;
    void Release() override;

    void* data;
};

class CFifo : public CMutLinkMng {
public:
    CFifo() = default;
    ~CFifo();  // RemoveAll

    virtual CFifo* GetFifo();

    // Appends a node carrying `datum` at the top and returns it.
    CStackList* Push(void* datum);
    // Takes out the bottom node and returns its datum; null when the list is empty.
    void* Pop();
};

}  // namespace tesslin
