/*
 * Keeps untyped pointers in a doubly linked list: Push adds at the top and Pop takes from the
 * bottom, so data leaves in the order it was pushed.
 */
#include "tesslin/fifo.h"

namespace tesslin {

CMutLink* CStackList::GetLink() { return this; }

void CStackList::Release() { delete this; }

CFifo::~CFifo() { RemoveAll(); }

CFifo* CFifo::GetFifo() { return this; }

CStackList* CFifo::Push(void* datum) {
    auto* node = new CStackList(datum);
    if (top == nullptr) {
        top = bottom = cursor = node;
        count = 1;
        cursorIndex = 0;
    } else {
        top->upper = node;
        node->lower = top;
        top = node;
        ++count;
    }
    return node;
}

// Null means an empty queue, a node without a datum, or a pushed null.
void* CFifo::Pop() {
    cursor = bottom;
    if (count != 0) cursorIndex = count - 1;
    if (bottom == nullptr) return nullptr;

    CMutLink* node = cursor;
    if (node == top) top = node->lower;
    if (node == bottom) bottom = node->upper;
    if (node->lower != nullptr) {
        cursor = node->lower;
        node->lower->upper = node->upper;
    } else {
        // Counted from the top: of three nodes the bottom is 2, and the next one up becomes 1.
        --cursorIndex;
        cursor = node->upper;
    }
    if (node->upper != nullptr) node->upper->lower = node->lower;
    --count;

    // Nodes taken over with SetTop need not carry a datum.
    auto* carrier = dynamic_cast<CStackList*>(node);
    void* datum = carrier != nullptr ? carrier->data : nullptr;
    // Release deletes a CStackList, so its datum must be read first.
    node->Release();
    return datum;
}

}  // namespace tesslin
