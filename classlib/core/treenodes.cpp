/*
 * Implements a tree of nodes held by a TTreeNodes list, with an optional owner that is told of
 * insertions, changes, moves, selection and deletions. Each node sits in its parent's
 * TTreeNodeChildren array and also in a doubly linked chain of siblings; top-level nodes are
 * children of a hidden root node. Deletion first marks whole subtrees deleting_, then removes
 * nodes leaf first, calling owner hooks and keeping their first exception. Unlinked nodes are
 * chained on a removed list and freed only when the outermost TBusy scope ends, so handlers never
 * meet a freed node. linked_ tells whether a node is in the tree.
 */
#include "classlib/core/treenodes.h"

#include "classlib/core/class_builder.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/scope_exit.h"
#include "classlib/core/strutils.h"

namespace {

const char* const kForeignNode = "Der Knoten geh\xF6rt nicht zu dieser Baumliste";
const char* const kNodeDeleted = "Der Knoten wird gel\xF6scht";
const char* const kMoveIntoOwnSubtree = "Ein Knoten kann nicht in seinen eigenen Unterbaum verschoben werden";

[[noreturn]] void RaiseIndexError(int index) {
    throw EListError(Format(LoadStr(SListIndexError), {index}));
}

// Below this many children a list keeps no free slots at its front.
constexpr size_t kFrontSlotsFrom = 16;

}  // namespace

// -------------------------------------------------------- TTreeNodeChildren

TTreeNodeChildren::~TTreeNodeChildren() {
    // A tree frees its nodes before it goes; only a node freed while still
    // holding children (a failure on the way) gets here with any.
    if (!block_) return;
    // Each remaining child is wrapped in a temporary TOwned that frees it at the end of the
    // statement; the free slots before first are skipped.
    for (size_t i = block_->first; i < block_->items.size(); ++i) TOwned<TTreeNode> child(block_->items[i]);
}

// Children are stored from first on, and index counts from there; slots before first are free.
void TTreeNodeChildren::Insert(size_t index, TTreeNode* node) {
    // The first child allocates the block; an empty list holds no block at all.
    if (!block_) {
        auto block = std::make_unique<TBlock>();
        block->items.push_back(node);
        block_ = std::move(block);
        return;
    }
    std::vector<TTreeNode*>& items = block_->items;
    size_t& first = block_->first;
    // Example: with 16 children and first 0, adding at the front builds 16 nulls followed by the
    // 16 children and sets first to 16, and the new node then takes slot 15.
    if (index == 0 && first == 0 && items.size() >= kFrontSlotsFrom) {
        // As many free slots in front as there are children, so that adding
        // at the front stays cheap however often it is done.
        std::vector<TTreeNode*> spread(items.size(), nullptr);
        // Reserved before the children are appended, so building the spread vector allocates only
        // once.
        spread.reserve(2 * items.size() + 1);
        spread.insert(spread.end(), items.begin(), items.end());
        first = items.size();
        items.swap(spread);
    }
    if (index == 0 && first > 0) items[--first] = node;
    else items.insert(items.begin() + static_cast<std::ptrdiff_t>(first + index), node);
}

// The block must exist and index must be in range.
TTreeNode* TTreeNodeChildren::Take(size_t index) noexcept {
    std::vector<TTreeNode*>& items = block_->items;
    size_t& first = block_->first;
    TTreeNode* node = items[first + index];
    // Removing the last child frees the block, restoring the empty state that Insert expects.
    if (Size() == 1) {
        block_.reset();
    } else if (index == 0) {
        items[first++] = nullptr;
        // The free slots are given up once they outnumber the children
        // twice: moving those costs less than the removals that made them.
        if (first >= kFrontSlotsFrom && first > 2 * (items.size() - first)) {
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
            first = 0;
        }
    } else {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(first + index));
    }
    return node;
}

// ---------------------------------------------------------------- TTreeNode

const TClassInfo& TTreeNode::StaticClass() {
    static const TClassInfo info = DefineClass<TTreeNode>("TTreeNode", &TPersistent::StaticClass(), [](auto&) {});
    return info;
}

TTreeNode::~TTreeNode() {
    // Unlinked nodes wait in a chain; release it without recursing.
    while (next_removed_) next_removed_ = std::move(next_removed_->next_removed_);
}

bool TTreeNode::IsRoot() const {
    // Top-level nodes have this hidden root as parent_.
    return owner_->root_.get() == this;
}

void TTreeNode::NotifyChanged() {
    // Only nodes in the tree are reported, so changes to an unlinked node stay silent.
    if (owner_->owner_ && linked_) owner_->owner_->NodeChanged(this);
}

void TTreeNode::SetText(const std::string& text) {
    // Each setter returns early on an unchanged value, so the owner hears only of real changes.
    if (text == text_) return;
    text_ = text;
    NotifyChanged();
}

void TTreeNode::SetData(void* data) {
    if (data == data_) return;
    data_ = data;
    NotifyChanged();
}

void TTreeNode::SetImageIndex(int32_t index) {
    if (index == image_index_) return;
    image_index_ = index;
    NotifyChanged();
}

void TTreeNode::SetSelectedIndex(int32_t index) {
    if (index == selected_index_) return;
    selected_index_ = index;
    NotifyChanged();
}

void TTreeNode::SetStateIndex(int32_t index) {
    if (index == state_index_) return;
    state_index_ = index;
    NotifyChanged();
}

void TTreeNode::SetOverlayIndex(int32_t index) {
    if (index == overlay_index_) return;
    overlay_index_ = index;
    NotifyChanged();
}

void TTreeNode::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    NotifyChanged();
}

void TTreeNode::SetExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    // Expansion is reported through NodeExpanded rather than NodeChanged.
    if (owner_->owner_ && linked_) owner_->owner_->NodeExpanded(this);
}

bool TTreeNode::Selected() const {
    return owner_->selected_ == this;
}

void TTreeNode::SetSelected(bool selected) {
    // Deselecting touches the list only when this node is the selected one.
    if (selected) owner_->SetSelected(this);
    else if (Selected()) owner_->SetSelected(nullptr);
}

TTreeNode* TTreeNode::Parent() const {
    // Top-level nodes report no parent even though their parent_ is the root.
    return parent_ && !parent_->IsRoot() ? parent_ : nullptr;
}

TTreeNode* TTreeNode::getFirstChild() const {
    return children_.Front();
}

TTreeNode* TTreeNode::GetLastChild() const {
    return children_.Back();
}

int TTreeNode::Index() const {
    return linked_ ? static_cast<int>(TTreeNodes::PlaceAmongSiblings(this)) : -1;
}

TTreeNode* TTreeNode::getNextSibling() const {
    return linked_ ? next_sibling_ : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    return linked_ ? prev_sibling_ : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    if (!linked_) return nullptr;
    if (TTreeNode* child = getFirstChild()) return child;
    // Climbs toward the top and takes the first next sibling found, giving pre-order; the last
    // node of the tree gives null.
    for (const TTreeNode* node = this; node && !node->IsRoot(); node = node->parent_)
        if (TTreeNode* sibling = node->getNextSibling()) return sibling;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
    if (!linked_) return nullptr;
    TTreeNode* node = getPrevSibling();
    if (!node) return Parent();
    while (TTreeNode* last = node->GetLastChild()) node = last;
    return node;
}

// A pre-order step that stops climbing at top, so it never leaves top's subtree.
TTreeNode* NextInSubtree(TTreeNode* node, const TTreeNode* top) {
    if (TTreeNode* child = node->getFirstChild()) return child;
    while (node != top) {
        if (TTreeNode* sibling = node->getNextSibling()) return sibling;
        node = node->Parent();
    }
    return nullptr;
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) RaiseIndexError(index);
    return children_[static_cast<size_t>(index)];
}

int TTreeNode::AbsoluteIndex() const {
    if (!linked_) return -1;
    int index = 0;
    // Counts the nodes before this one in pre-order, so the cost grows with the position.
    for (const TTreeNode* node = GetPrev(); node; node = node->GetPrev()) ++index;
    return index;
}

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* node = Parent(); node; node = node->Parent()) ++level;
    return level;
}

bool TTreeNode::IsFirstNode() const {
    // True only for the first top-level node, and not while that node is being deleted.
    return linked_ && !deleting_ && !Parent() && !prev_sibling_;
}

void TTreeNode::MakeVisible() {
    // Every ancestor is expanded before the owner is told.
    for (TTreeNode* node = Parent(); node; node = node->Parent()) node->SetExpanded(true);
    if (owner_->owner_ && linked_) owner_->owner_->NodeMadeVisible(this);
}

bool TTreeNode::EditText() {
    return owner_->owner_ && linked_ ? owner_->owner_->EditNodeText(this) : false;
}

void TTreeNode::Delete() {
    owner_->Delete(this);
}

void TTreeNode::DeleteChildren() {
    std::vector<TTreeNode*> children;
    children.reserve(children_.Size());
    // Collected first, because deletion unlinks the children and rewires next_sibling_ while
    // DeleteNodes runs.
    for (TTreeNode* child = children_.Front(); child; child = child->next_sibling_) children.push_back(child);
    owner_->DeleteNodes(children);
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
    owner_->MoveNode(this, destination, mode);
}

void TTreeNode::Assign(const TPersistent* source) {
    const auto* node = dynamic_cast<const TTreeNode*>(source);
    if (!node) {
        TPersistent::Assign(source);
        return;
    }
    if (node == this) return;
    // Computed before copying so NotifyChanged fires once, and only when a field differs; focus,
    // expansion and position are not copied.
    bool changed = text_ != node->text_ || data_ != node->data_ || image_index_ != node->image_index_ ||
                   selected_index_ != node->selected_index_ || state_index_ != node->state_index_ ||
                   overlay_index_ != node->overlay_index_;
    text_ = node->text_;
    data_ = node->data_;
    image_index_ = node->image_index_;
    selected_index_ = node->selected_index_;
    state_index_ = node->state_index_;
    overlay_index_ = node->overlay_index_;
    if (changed) NotifyChanged();
}

// --------------------------------------------------------------- TTreeNodes

// Keeps unlinked nodes allocated until the outermost deletion ends, so
// handlers and the deletion loops never meet a freed node.
class TTreeNodes::TBusy {
public:
    explicit TBusy(TTreeNodes& nodes) : nodes_(nodes) { ++nodes_.busy_; }
    ~TBusy() {
        // Only the outermost scope frees the chain; deletions nested inside handlers leave the
        // freeing to it.
        if (--nodes_.busy_ == 0) nodes_.ReleaseRemoved();
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TTreeNodes& nodes_;
};

const TClassInfo& TTreeNodes::StaticClass() {
    static const TClassInfo info = DefineClass<TTreeNodes>("TTreeNodes", &TPersistent::StaticClass(), [](auto&) {});
    return info;
}

TTreeNodes::TTreeNodes(TTreeNodesOwner* owner) : owner_(owner), root_(new TTreeNode(this)) {
    root_->linked_ = true;
}

TTreeNodes::~TTreeNodes() {
    // Objects deleted without Free() still report their nodes.
    RemoveAllQuietly();
}

void TTreeNodes::BeforeDestruction() {
    RemoveAllQuietly();
    TPersistent::BeforeDestruction();
}

void TTreeNodes::RemoveAllQuietly() noexcept {
    // An empty tree needs no Clear, so no hooks run.
    if (root_->children_.Empty()) return;
    try {
        Clear();
    } catch (...) {
        // A handler failed while the object goes away; the nodes are gone
        // all the same and there is nobody left to tell.
    }
}

TPersistent* TTreeNodes::GetOwner() const {
    return dynamic_cast<TPersistent*>(owner_);
}

void TTreeNodes::CheckMember(const TTreeNode* node) const {
    // Rejects null, nodes of another list, unlinked nodes and the hidden root.
    if (!node || node->owner_ != this || !node->linked_ || node->IsRoot())
        throw EInvalidOperation(kForeignNode);
}

void TTreeNodes::CheckParent(const TTreeNode* parent) const {
    // A node being deleted cannot take new children, so a handler cannot add to a subtree that is
    // being removed.
    if (parent->deleting_) throw EInvalidOperation(kNodeDeleted);
}

// Turns a relative node and an attach mode into a parent and a child index; without a relative
// node the parent is the top level. Example: naInsert relative to a parent's third child gives
// index 2.
void TTreeNodes::Place(TTreeNode* relative, TNodeAttachMode mode, TTreeNode*& parent, size_t& index) const {
    if (relative) CheckMember(relative);
    bool asChild = mode == naAddChild || mode == naAddChildFirst;
    if (!relative) parent = root_.get();
    else parent = asChild ? relative : relative->parent_;
    CheckParent(parent);
    switch (mode) {
    case naAddFirst:
    case naAddChildFirst:
        index = 0;
        break;
    case naInsert:
        // naInsert without a relative node appends at the top level.
        index = relative ? PlaceAmongSiblings(relative) : parent->children_.Size();
        break;
    default:
        index = parent->children_.Size();
        break;
    }
}

TTreeNode* TTreeNodes::Link(TOwned<TTreeNode> node, TTreeNode* parent, size_t index) {
    TTreeNode* raw = node.get();
    // The array insert comes before ownership is released, so if it fails the new node is still
    // freed.
    parent->children_.Insert(index, raw);
    node.release();  // the list owns it now
    // The sibling links are taken from the array neighbours, so the array must already hold the
    // node.
    JoinSiblings(parent, index);
    raw->parent_ = parent;
    raw->linked_ = true;
    ++count_;
    // The owner is told last, once the node is fully in place.
    if (owner_) owner_->NodeInserted(raw);
    return raw;
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* relative, TNodeAttachMode mode, const std::string& text, void* data) {
    TTreeNode* parent;
    size_t index;
    Place(relative, mode, parent, index);
    TOwned<TTreeNode> node(new TTreeNode(this));
    node->text_ = text;
    node->data_ = data;
    return Link(std::move(node), parent, index);
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    return AddNode(sibling, naAdd, text, nullptr);
}
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
    return AddNode(sibling, naAdd, text, data);
}
TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
    return AddNode(sibling, naAddFirst, text, nullptr);
}
TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* sibling, const std::string& text, void* data) {
    return AddNode(sibling, naAddFirst, text, data);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return AddNode(parent, naAddChild, text, nullptr);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    return AddNode(parent, naAddChild, text, data);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
    return AddNode(parent, naAddChildFirst, text, nullptr);
}
TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const std::string& text, void* data) {
    return AddNode(parent, naAddChildFirst, text, data);
}
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
    return AddNode(sibling, naInsert, text, nullptr);
}
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const std::string& text, void* data) {
    return AddNode(sibling, naInsert, text, data);
}

TTreeNode* TTreeNodes::GetFirstNode() const {
    return root_->getFirstChild();
}

TTreeNode* TTreeNodes::Item(int index) const {
    // count_ gives a quick range check, but finding the node still walks the tree in pre-order.
    if (index < 0 || index >= count_) RaiseIndexError(index);
    TTreeNode* node = GetFirstNode();
    for (int i = 0; i < index && node; ++i) node = node->GetNext();
    if (!node) RaiseIndexError(index);
    return node;
}

void TTreeNodes::BeginUpdate() {
    // Only the outermost BeginUpdate and its matching EndUpdate reach the owner; an unmatched
    // EndUpdate is ignored.
    if (update_count_++ == 0 && owner_) owner_->UpdatingChanged(true);
}

void TTreeNodes::EndUpdate() {
    if (update_count_ == 0) return;
    if (--update_count_ == 0 && owner_) owner_->UpdatingChanged(false);
}

void TTreeNodes::SetSelected(TTreeNode* node) {
    if (node) {
        CheckMember(node);
        if (node->deleting_) throw EInvalidOperation(kNodeDeleted);
    }
    ChangeSelection(node);
}

void TTreeNodes::ChangeSelection(TTreeNode* node) {
    // Makes no checks, so deletion can clear a selection held by a node already marked deleting.
    if (node == selected_) return;
    selected_ = node;
    if (!owner_) return;
    owner_->SelectionSet(node);
    owner_->DoChange(node);
}

void TTreeNodes::MoveNode(TTreeNode* node, TTreeNode* destination, TNodeAttachMode mode) {
    CheckMember(node);
    if (node->deleting_) throw EInvalidOperation(kNodeDeleted);
    if (destination) CheckMember(destination);
    bool asChild = mode == naAddChild || mode == naAddChildFirst;
    TTreeNode* parent = !destination ? root_.get() : asChild ? destination : destination->parent_;
    CheckParent(parent);
    // Walks up from the new parent; meeting node means the destination lies inside node's own
    // subtree.
    for (const TTreeNode* p = parent; p; p = p->parent_)
        if (p == node) throw EInvalidOperation(kMoveIntoOwnSubtree);
    // Inserting a node before itself leaves it where it is.
    if (mode == naInsert && destination == node) return;

    // The new place first, held by no node: should that fail, nothing has
    // changed.
    TTreeNodeChildren& to = parent->children_;
    size_t index = to.Size();
    if (mode == naAddFirst || mode == naAddChildFirst) index = 0;
    else if (mode == naInsert && destination) index = PlaceAmongSiblings(destination);
    const size_t at = PlaceAmongSiblings(node);
    to.Insert(index, nullptr);

    TTreeNodeChildren& from = node->parent_->children_;
    // Within one list, a placeholder at or before the node shifts the node one place right.
    // Example: with A B C, moving C to the front puts the placeholder at 0, takes C from 3 and
    // puts it at 0.
    from.Take(&from == &to && index <= at ? at + 1 : at);
    SeparateSiblings(node);
    // Example: with A B C, moving A to the end puts the placeholder at 3 and takes A from 0,
    // leaving B C and a blank, so index becomes 2.
    if (&from == &to && at < index) --index;
    to.Put(index, node);
    JoinSiblings(parent, index);
    node->parent_ = parent;
    if (owner_) owner_->NodeMoved(node);
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node) return;
    // Unlike CheckMember, this lets an unlinked node through, and DeleteNodes then ignores it.
    if (node->owner_ != this || node->IsRoot()) throw EInvalidOperation(kForeignNode);
    DeleteNodes({node});
}

void TTreeNodes::Clear() {
    root_->DeleteChildren();
}

void TTreeNodes::DeleteNodes(const std::vector<TTreeNode*>& nodes) {
    std::vector<TTreeNode*> tops;
    tops.reserve(nodes.size());
    for (TTreeNode* node : nodes)
        if (node->linked_ && !node->deleting_) tops.push_back(node);
    if (tops.empty()) return;

    TBusy busy(*this);
    for (TTreeNode* top : tops)
        for (TTreeNode* n = top; n; n = NextInSubtree(n, top)) n->deleting_ = true;

    // From here on nothing allocates; handler exceptions wait until every
    // node is gone, so no node is left half-deleted.
    std::exception_ptr error;
    // The selection is cleared before any node goes, so the owner never holds a selected node that
    // is freed.
    if (selected_ && selected_->deleting_) {
        try {
            ChangeSelection(nullptr);
        } catch (...) {
            error = std::current_exception();
        }
    }
    for (TTreeNode* top : tops) RemoveSubtree(top, error);
    // The first exception from any handler is raised only after every node has been unlinked.
    if (error) std::rethrow_exception(error);
}

void TTreeNodes::RemoveSubtree(TTreeNode* top, std::exception_ptr& error) {
    // Post-order without a stack: a finished node leaves its parent's
    // children, so the parent's first child is always the next to go.
    // Handlers cannot add to or move out of a subtree being deleted.
    TTreeNode* node = top;
    for (;;) {
        while (TTreeNode* child = node->getFirstChild()) node = child;
        // Read before FinishNode, which may unlink the node.
        TTreeNode* parent = node->parent_;
        FinishNode(node, error);
        if (node == top) return;
        node = parent;
    }
}

void TTreeNodes::FinishNode(TTreeNode* node, std::exception_ptr& error) {
    auto call = [&](auto&& hook) {
        try {
            hook();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    };
    // notified_ makes DoDeletion run once per node, even when a nested deletion reaches the same
    // node again.
    if (!node->notified_) {
        node->notified_ = true;
        if (owner_) call([&] { owner_->DoDeletion(node); });
    }
    // A nested deletion may have finished the node meanwhile.
    if (!node->linked_) return;
    // Checked again after NodeRemoving, since that handler may also have deleted the node.
    if (owner_) call([&] { owner_->NodeRemoving(node); });
    if (node->linked_) Unlink(node);
}

void TTreeNodes::Unlink(TTreeNode* node) {
    // Ownership passes from the children array to owned and then to the removed chain; the node
    // stays allocated until ReleaseRemoved.
    TOwned<TTreeNode> owned(node->parent_->children_.Take(PlaceAmongSiblings(node)));
    SeparateSiblings(node);
    node->linked_ = false;
    --count_;
    // Queued in the order of removal, which is released first: mostly the
    // order the nodes were made in, the order in which the heap frees
    // blocks fastest.
    TTreeNode* raw = owned.get();
    (removed_ ? last_removed_->next_removed_ : removed_) = std::move(owned);
    last_removed_ = raw;
}

void TTreeNodes::JoinSiblings(TTreeNode* parent, size_t index) {
    const TTreeNodeChildren& siblings = parent->children_;
    TTreeNode* node = siblings[index];
    node->prev_sibling_ = index > 0 ? siblings[index - 1] : nullptr;
    node->next_sibling_ = index + 1 < siblings.Size() ? siblings[index + 1] : nullptr;
    if (node->prev_sibling_) node->prev_sibling_->next_sibling_ = node;
    if (node->next_sibling_) node->next_sibling_->prev_sibling_ = node;
}

size_t TTreeNodes::PlaceAmongSiblings(const TTreeNode* node) {
    // Deletion takes children from the front, appending adds at the back;
    // a node elsewhere is counted from its nearer end.
    const TTreeNodeChildren& siblings = node->parent_->children_;
    // The front and back cases take constant time.
    if (siblings.Front() == node) return 0;
    const size_t last = siblings.Size() - 1;
    if (siblings[last] == node) return last;
    size_t before = 0, after = 0;
    const TTreeNode* back = node;
    const TTreeNode* ahead = node;
    // Steps outward both ways at once, and whichever end is reached first gives the index.
    // Example: with five siblings and the node at 3, the forward walk ends after one step, giving
    // 4 - 1 = 3.
    for (;;) {
        back = back->prev_sibling_;
        if (!back) return before;
        ++before;
        ahead = ahead->next_sibling_;
        if (!ahead) return last - after;
        ++after;
    }
}

void TTreeNodes::SeparateSiblings(TTreeNode* node) {
    if (node->prev_sibling_) node->prev_sibling_->next_sibling_ = node->next_sibling_;
    if (node->next_sibling_) node->next_sibling_->prev_sibling_ = node->prev_sibling_;
    node->prev_sibling_ = node->next_sibling_ = nullptr;
}

void TTreeNodes::ReleaseRemoved() {
    while (removed_) {
        TOwned<TTreeNode> node = std::move(removed_);
        // Each node is moved out before its successor is taken from it, so the chain is freed
        // without recursion.
        removed_ = std::move(node->next_removed_);
    }
    last_removed_ = nullptr;
}

void TTreeNodes::Assign(const TPersistent* source) {
    const auto* nodes = dynamic_cast<const TTreeNodes*>(source);
    if (!nodes) {
        TPersistent::Assign(source);
        return;
    }
    if (nodes == this) return;
    WhileUpdating(*this, [&] {
        Clear();
        // The path from the top level down to the last copied node, as
        // (source, copy) pairs; the source's parent is on it.
        std::vector<std::pair<const TTreeNode*, TTreeNode*>> path;
        for (TTreeNode* from = nodes->GetFirstNode(); from; from = from->GetNext()) {
            while (!path.empty() && path.back().first != from->Parent()) path.pop_back();
            TTreeNode* copy = AddChild(path.empty() ? nullptr : path.back().second, from->Text());
            // The copy is already linked, so copying data and image indexes notifies the owner
            // when they differ.
            copy->Assign(from);
            path.emplace_back(from, copy);
        }
    });
}
