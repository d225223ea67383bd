/*
 * Points a manager at a chain of nodes linked through lower, counting them and finding the bottom
 * one, and releases that chain node by node.
 */
#include "tesslin/mut_link.h"

namespace tesslin {

CMutLinkMng* CMutLinkMng::GetMng() { return this; }

void CMutLinkMng::SetTop(CMutLink* newTop) {
    if (newTop == top) return;
    count = 0;
    cursorIndex = 0;
    top = cursor = bottom = newTop;
    if (newTop == nullptr) return;
    count = 1;
    // A chain may lead back to its top; the walk stops there.
    for (CMutLink* node = newTop->lower; node != nullptr && node != newTop; node = node->lower) {
        ++count;
        bottom = node;
    }
}

void CMutLinkMng::RemoveAll() {
    CMutLink* node = top;
    while (node != nullptr) {
        // Read before Release, after which node is not touched again.
        CMutLink* next = node->lower;
        node->Release();
        // In a ring the last node leads back to top, already released.
        if (next == top) break;
        node = next;
    }
    count = 0;
    cursorIndex = 0;
    top = cursor = bottom = nullptr;
}

}  // namespace tesslin
