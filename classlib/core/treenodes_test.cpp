/*
 * Tests the tree-node model through a TRecordingOwner, which logs every owner hook as a short text
 * line and can run test code from DoChange and DoDeletion. Most tests build the sample forest
 * a(a1(a11),a2) b c with TSampleTree, act on it, and then check two things: the event log,
 * filtered with Only, and the forest's shape, rendered by Shape. Shape also checks Parent, Index,
 * AbsoluteIndex and Count on every node it passes. The deletion tests cover handlers that delete,
 * clear, select or throw while a deletion is running. The timing tests expect linear cost for
 * large runs of siblings.
 */
#include "classlib/core/treenodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <tuple>

#include "classlib/core/exceptions.h"

namespace {

// Null is written as "nil", so a cleared selection shows in the log as "change nil" and "select
// nil".
std::string Name(const TTreeNode* node) {
    return node ? node->Text() : "nil";
}

// Records what the model reports; tests plug behaviour into the events.
class TRecordingOwner : public TTreeNodesOwner {
public:
    std::vector<std::string> Log;
    // Optional test behaviour, run after the event has been logged, so any events a handler causes
    // appear after the entry that triggered them.
    std::function<void(TTreeNode*)> OnChange, OnDeletion;

    void DoChange(TTreeNode* node) override {
        Log.push_back("change " + Name(node));
        if (OnChange) OnChange(node);
    }
    void DoDeletion(TTreeNode* node) override {
        Log.push_back("delete " + Name(node));
        if (OnDeletion) OnDeletion(node);
    }
    void NodeInserted(TTreeNode* node) override { Log.push_back("inserted " + Name(node)); }
    void NodeRemoving(TTreeNode* node) override { Log.push_back("removing " + Name(node)); }
    void NodeChanged(TTreeNode* node) override { Log.push_back("changed " + Name(node)); }
    void NodeMoved(TTreeNode* node) override { Log.push_back("moved " + Name(node)); }
    void SelectionSet(TTreeNode* node) override { Log.push_back("select " + Name(node)); }
    void NodeExpanded(TTreeNode* node) override {
        // Reads Expanded() at the time of the report, so the entry reflects the state the node has
        // just been given.
        Log.push_back((node->Expanded() ? "expanded " : "collapsed ") + Name(node));
    }
    void NodeMadeVisible(TTreeNode* node) override { Log.push_back("visible " + Name(node)); }
    void UpdatingChanged(bool updating) override { Log.push_back(updating ? "begin" : "end"); }

    // The entries starting with prefix, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> r;
        // Matches by prefix, so Only("change") also returns the "changed" entries of NodeChanged,
        // and a check that it is empty covers both hooks.
        for (const auto& e : Log)
            if (e.compare(0, prefix.size(), prefix) == 0) r.push_back(e);
        return r;
    }
};

using Strings = std::vector<std::string>;

// The forest as "text(child,child)" lists, checking the links on the way.
std::string Shape(const TTreeNodes& nodes) {
    // Recurses down each child list by Item(i), checking that each child reports this node as its
    // Parent and i as its Index; children appear as "(x,y)" after their parent's text.
    std::function<std::string(const TTreeNode*)> shape = [&](const TTreeNode* node) {
        std::string s = node->Text();
        if (node->HasChildren()) {
            s += "(";
            for (int i = 0; i < node->Count(); ++i) {
                const TTreeNode* child = node->Item(i);
                EXPECT_EQ(child->Parent(), node);
                EXPECT_EQ(child->Index(), i);
                s.append(i ? "," : "").append(shape(child));
            }
            s += ")";
        }
        return s;
    };
    std::string s;
    int walked = 0;
    // Top-level nodes are reached through the sibling links and joined with spaces, so a broken
    // getNextSibling link shows up as a wrong shape.
    for (const TTreeNode* n = nodes.GetFirstNode(); n; n = n->getNextSibling())
        s.append(s.empty() ? "" : " ").append(shape(n));
    // A second walk in GetNext pre-order checks that AbsoluteIndex counts 0, 1, 2, and so on, and
    // that the walk meets exactly Count() nodes.
    for (const TTreeNode* n = nodes.GetFirstNode(); n; n = n->GetNext()) {
        EXPECT_EQ(n->AbsoluteIndex(), walked);
        ++walked;
    }
    EXPECT_EQ(walked, nodes.Count());
    return s;
}

// a(a1(a11),a2) b c
struct TSampleTree {
    // The members are initialised in declaration order, so owner exists before nodes is created,
    // and each node exists before it is used as a relative.
    TRecordingOwner owner;
    TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>(&owner);
    TTreeNode* a = nodes->Add(nullptr, "a");
    TTreeNode* a1 = nodes->AddChild(a, "a1");
    TTreeNode* a11 = nodes->AddChild(a1, "a11");
    TTreeNode* a2 = nodes->AddChild(a, "a2");
    // Add with sibling a puts b last among a's siblings, which means at the top level after a, not
    // under it.
    TTreeNode* b = nodes->Add(a, "b");
    TTreeNode* c = nodes->Add(nullptr, "c");

    // Clears the inserted entries logged during construction, so each test's log starts empty.
    TSampleTree() { owner.Log.clear(); }
};

TEST(TreeNodes, AddingPlacesNodes) {
    TRecordingOwner owner;
    TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>(&owner);
    TTreeNode* b = nodes->Add(nullptr, "b");
    nodes->AddFirst(nullptr, "a");
    nodes->Add(b, "d");
    // Item counts in pre-order over the forest: a is 0, b is 1 and d is 2, so c goes in just
    // before d.
    nodes->Insert(nodes->Item(2), "c");
    // A null sibling for Insert puts e at the end of the top level, as the expected shape shows.
    nodes->Insert(nullptr, "e");
    nodes->AddChild(b, "b2");
    nodes->AddChildFirst(b, "b1");
    // b's last child is b2 at this point, and AddFirst relative to it makes b0 b's first child.
    nodes->AddFirst(b->GetLastChild(), "b0");
    nodes->Add(b->getFirstChild(), "b3");
    nodes->Insert(b->Item(2), "b15");
    nodes->AddChild(nullptr, "f");
    nodes->AddChildFirst(nullptr, "_");
    EXPECT_EQ(Shape(*nodes), "_ a b(b0,b1,b15,b2,b3) c d e f");
    // One inserted entry for each of the twelve additions above; the InsertObject below comes
    // after this count is taken.
    EXPECT_EQ(owner.Only("inserted").size(), 12u);
    int data = 0;
    EXPECT_EQ(nodes->InsertObject(b, "x", &data)->Data(), &data);
}

TEST(TreeNodes, NavigationInPreOrder) {
    TSampleTree t;
    Strings forward, backward;
    for (TTreeNode* n = t.nodes->GetFirstNode(); n; n = n->GetNext()) forward.push_back(n->Text());
    for (TTreeNode* n = t.c; n; n = n->GetPrev()) backward.push_back(n->Text());
    EXPECT_EQ(forward, (Strings{"a", "a1", "a11", "a2", "b", "c"}));
    EXPECT_EQ(backward, (Strings{"c", "b", "a2", "a11", "a1", "a"}));
    // In pre-order a is 0, a1 is 1, a11 is 2 and a2 is 3.
    EXPECT_EQ(t.nodes->Item(3), t.a2);
    EXPECT_EQ(t.a11->Level(), 2);
    EXPECT_EQ(t.a2->getPrevSibling(), t.a1);
    EXPECT_EQ(t.a2->getNextSibling(), nullptr);
    EXPECT_TRUE(t.a->IsFirstNode());
    EXPECT_FALSE(t.a1->IsFirstNode()) << "first child, but not at the top level";

    EXPECT_THROW(t.nodes->Item(6), EListError);
    EXPECT_THROW(t.nodes->Item(-1), EListError);
    // a has two children, so 2 is one past the end.
    EXPECT_THROW(t.a->Item(2), EListError);
}

TEST(TreeNodes, NodesOfOtherTreesAreRefused) {
    TSampleTree t;
    TOwned<TTreeNodes> other = MakeOwned<TTreeNodes>();
    TTreeNode* stranger = other->Add(nullptr, "x");
    EXPECT_THROW(t.nodes->AddChild(stranger, "y"), EInvalidOperation);
    EXPECT_THROW(t.nodes->Insert(stranger, "y"), EInvalidOperation);
    EXPECT_THROW(t.nodes->SetSelected(stranger), EInvalidOperation);
    EXPECT_THROW(t.nodes->Delete(stranger), EInvalidOperation);
    EXPECT_THROW(t.a->MoveTo(stranger, naAddChild), EInvalidOperation);
    EXPECT_EQ(Shape(*t.nodes), "a(a1(a11),a2) b c");
    EXPECT_EQ(Shape(*other), "x");
}

TEST(TreeNodes, ExpandingAndMakeVisible) {
    TSampleTree t;
    t.a11->MakeVisible();
    EXPECT_TRUE(t.a1->Expanded());
    EXPECT_TRUE(t.a->Expanded());
    EXPECT_FALSE(t.a11->Expanded());
    t.a->SetExpanded(false);
    t.a->SetExpanded(false);
    // MakeVisible expands the nearest ancestor first, then the outer one, and reports visible
    // last. The second SetExpanded(false) logs nothing, so only real changes are reported.
    EXPECT_EQ(t.owner.Log, (Strings{"expanded a1", "expanded a", "visible a11", "collapsed a"}));
}

TEST(TreeNodes, SelectionReportsEveryChange) {
    TSampleTree t;
    t.nodes->SetSelected(t.a1);
    // Selecting the node that is already selected logs nothing, which leaves a single
    // select/change pair for a1 in the expected log.
    t.nodes->SetSelected(t.a1);
    EXPECT_TRUE(t.a1->Selected());
    t.b->SetSelected(true);
    t.a1->SetSelected(false);  // not selected: nothing happens
    t.b->SetSelected(false);
    EXPECT_EQ(t.nodes->Selected(), nullptr);
    EXPECT_EQ(t.owner.Log, (Strings{"select a1", "change a1", "select b", "change b", "select nil", "change nil"}));
}

TEST(TreeNodes, AssignCopiesNodeValuesAndTheForest) {
    TSampleTree t;
    int data = 0;
    t.a1->SetData(&data);
    t.a1->SetImageIndex(1);
    t.a1->SetSelectedIndex(2);
    t.a1->SetStateIndex(3);
    t.a1->SetOverlayIndex(4);
    t.nodes->SetSelected(t.a1);
    t.owner.Log.clear();

    // One node: its own values, not its children nor the selection.
    t.c->Assign(t.a1);
    auto values = [](const TTreeNode* n) {
        return std::make_tuple(n->Text(), n->Data(), n->ImageIndex(), n->SelectedIndex(), n->StateIndex(),
                               n->OverlayIndex());
    };
    EXPECT_EQ(values(t.c), values(t.a1));
    EXPECT_FALSE(t.c->HasChildren());
    EXPECT_FALSE(t.c->Selected());
    // c now has the text "a1", so this single entry is c's own NodeChanged, one for all six copied
    // values.
    EXPECT_EQ(t.owner.Log, Strings{"changed a1"});

    // The forest, replacing what was there.
    TRecordingOwner owner;
    TOwned<TTreeNodes> copy = MakeOwned<TTreeNodes>(&owner);
    copy->Add(nullptr, "old");
    copy->Assign(t.nodes.get());
    // The old node is gone and c, renamed a1 by the node Assign above, is copied as a top-level
    // "a1".
    EXPECT_EQ(Shape(*copy), "a(a1(a11),a2) b a1");
    EXPECT_EQ(values(copy->Item(1)), values(t.a1));
    EXPECT_EQ(copy->Selected(), nullptr);
    EXPECT_EQ(owner.Only("delete"), Strings{"delete old"});
    // Assigning a forest to itself leaves it as it was.
    copy->Assign(copy.get());
    EXPECT_EQ(Shape(*copy), "a(a1(a11),a2) b a1");

    // A TTreeNodes takes only a TTreeNodes and a TTreeNode takes only a TTreeNode; crossing the
    // two raises EConvertError.
    EXPECT_THROW(copy->Assign(t.a), EConvertError);
    EXPECT_THROW(t.a->Assign(copy.get()), EConvertError);
}

TEST(TreeNodes, MoveToEveryMode) {
    TSampleTree t;
    int data = 0;
    t.a1->SetData(&data);
    t.nodes->SetSelected(t.a11);
    t.owner.Log.clear();

    t.a1->MoveTo(t.c, naAddChild);
    EXPECT_EQ(Shape(*t.nodes), "a(a2) b c(a1(a11))");
    t.b->MoveTo(t.c, naAddChildFirst);
    EXPECT_EQ(Shape(*t.nodes), "a(a2) c(b,a1(a11))");
    t.a2->MoveTo(t.a1, naInsert);
    EXPECT_EQ(Shape(*t.nodes), "a c(b,a2,a1(a11))");
    t.b->MoveTo(t.a, naAddFirst);
    EXPECT_EQ(Shape(*t.nodes), "b a c(a2,a1(a11))");
    // naAdd makes b the last sibling of a11, that is, the last child of a1.
    t.b->MoveTo(t.a11, naAdd);
    EXPECT_EQ(Shape(*t.nodes), "a c(a2,a1(a11,b))");
    t.a1->MoveTo(nullptr, naAddFirst);
    EXPECT_EQ(Shape(*t.nodes), "a1(a11,b) a c(a2)");
    t.a1->MoveTo(nullptr, naAdd);
    EXPECT_EQ(Shape(*t.nodes), "a c(a2) a1(a11,b)");
    // a is the destination and becomes the last of its own siblings, so it moves from the front of
    // the top level to the end.
    t.a->MoveTo(t.a, naAdd);
    EXPECT_EQ(Shape(*t.nodes), "c(a2) a1(a11,b) a");
    // Putting a just before itself leaves the shape unchanged.
    t.a->MoveTo(t.a, naInsert);
    EXPECT_EQ(Shape(*t.nodes), "c(a2) a1(a11,b) a");

    EXPECT_EQ(t.a1->Data(), &data);
    EXPECT_EQ(t.nodes->Selected(), t.a11);
    EXPECT_EQ(t.a11->Level(), 1);
    EXPECT_TRUE(t.owner.Only("delete").empty());
    EXPECT_TRUE(t.owner.Only("change").empty());
    // Nine MoveTo calls above and eight moved entries; the last call leaves the shape as it was.
    EXPECT_EQ(t.owner.Only("moved").size(), 8u);
    EXPECT_EQ(t.nodes->Count(), 6);
}

TEST(TreeNodes, MoveIntoOwnSubtreeIsRefused) {
    TSampleTree t;
    EXPECT_THROW(t.a->MoveTo(t.a11, naAddChild), EInvalidOperation);
    EXPECT_THROW(t.a->MoveTo(t.a11, naInsert), EInvalidOperation);
    // As a1's last sibling, a would end up inside its own subtree.
    EXPECT_THROW(t.a->MoveTo(t.a1, naAdd), EInvalidOperation);
    EXPECT_THROW(t.a->MoveTo(t.a, naAddChild), EInvalidOperation);
    EXPECT_THROW(t.a1->MoveTo(t.a1, naAddChildFirst), EInvalidOperation);
    EXPECT_EQ(Shape(*t.nodes), "a(a1(a11),a2) b c");
    // A refused move logs nothing at all.
    EXPECT_TRUE(t.owner.Log.empty());
}

// A parent's children stay in order and linked through every way of
// adding, moving and deleting them, at the ends and in between, as their
// number grows and shrinks; checked against a plain list of their texts.
TEST(TreeNodes, ChildrenStayInOrderThroughEveryChange) {
    TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>();
    TTreeNode* parent = nodes->Add(nullptr, "parent");
    TTreeNode* other = nodes->Add(nullptr, "other");
    Strings expected;
    uint32_t random = 12345;
    auto pick = [&](size_t n) {
        // A fixed-seed linear congruential generator makes every run take the same steps; dropping
        // the low 8 bits avoids the short cycles of an LCG's low bits.
        random = random * 1103515245u + 12345u;
        return static_cast<size_t>((random >> 8) % n);
    };
    int made = 0;
    for (int step = 0; step < 4000; ++step) {
        const size_t count = expected.size();
        // Mostly growing for the first half, mostly shrinking after.
        const bool grow = count == 0 || pick(100) < (step < 2000 ? 70u : 30u);
        if (grow) {
            const std::string text = std::to_string(made++);
            const size_t at = count ? pick(count) : 0;
            switch (pick(5)) {
            case 0: nodes->AddChildFirst(parent, text); expected.insert(expected.begin(), text); break;
            case 1: nodes->AddChild(parent, text); expected.push_back(text); break;
            case 2:
                // Skips the rest of the step, checks included; made has already advanced, so later
                // texts stay unique.
                if (count == 0) continue;
                nodes->Insert(parent->Item(static_cast<int>(at)), text);
                expected.insert(expected.begin() + static_cast<long>(at), text);
                break;
            case 3:  // back from the other parent, at the front
                // Adds under other and then moves the node to parent, so that MoveTo also fills
                // both ends of the list.
                nodes->AddChild(other, text)->MoveTo(parent, naAddChildFirst);
                expected.insert(expected.begin(), text);
                break;
            default:
                nodes->AddChild(other, text)->MoveTo(parent, naAddChild);
                expected.push_back(text);
                break;
            }
        } else {
            const size_t at = pick(count), to = pick(count);
            TTreeNode* node = parent->Item(static_cast<int>(at));
            const std::string text = node->Text();
            switch (pick(5)) {
            case 0: node->Delete(); expected.erase(expected.begin() + static_cast<long>(at)); break;
            case 1: parent->getFirstChild()->Delete(); expected.erase(expected.begin()); break;
            case 2: parent->GetLastChild()->Delete(); expected.pop_back(); break;
            case 3: {  // just before another sibling
                TTreeNode* before = parent->Item(static_cast<int>(to));
                node->MoveTo(before, naInsert);
                if (node == before) break;
                expected.erase(expected.begin() + static_cast<long>(at));
                // Taking the node out shifts later positions down by one. For example, with
                // [x,y,z], at 0 and to 2, x goes before z: erase gives [y,z], and inserting at 1
                // gives [y,x,z].
                expected.insert(expected.begin() + static_cast<long>(at < to ? to - 1 : to), text);
                break;
            }
            default:  // away to the other parent
                node->MoveTo(other, naAddChild);
                expected.erase(expected.begin() + static_cast<long>(at));
                break;
            }
        }
        ASSERT_EQ(parent->Count(), static_cast<int>(expected.size())) << "step " << step;
        // Once the list holds more than 40 children, the full check of links and Index runs only
        // every 50th step.
        if (step % 50 != 0 && expected.size() > 40) continue;  // checking all is quadratic
        Strings linked, indexed;
        for (TTreeNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) linked.push_back(n->Text());
        for (int i = 0; i < parent->Count(); ++i) {
            ASSERT_EQ(parent->Item(i)->Index(), i) << "step " << step;
            indexed.push_back(parent->Item(i)->Text());
        }
        ASSERT_EQ(linked, expected) << "step " << step;
        ASSERT_EQ(indexed, expected) << "step " << step;
        Strings backwards(expected.rbegin(), expected.rend()), walked;
        for (TTreeNode* n = parent->GetLastChild(); n; n = n->getPrevSibling()) walked.push_back(n->Text());
        ASSERT_EQ(walked, backwards) << "step " << step;
    }
    // The two parents plus their children; every child is a leaf.
    EXPECT_EQ(nodes->Count(), 2 + parent->Count() + other->Count());
}

// Adding at either end of many siblings, moving the first to the end and
// deleting at either end take constant time each: with a move of the
// other siblings per step, 300,000 siblings would take minutes.
TEST(TreeNodes, ManySiblingsAreAddedMovedAndDeletedAtEitherEndInLinearTime) {
    const auto start = std::chrono::steady_clock::now();
    TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>();
    TTreeNode* parent = nodes->Add(nullptr, "parent");
    const int count = 300000;
    for (int i = 0; i < count; ++i) {
        // Odd numbers go to the front and even numbers to the back, giving 299999 ... 3 1 0 2 ...
        // 299998.
        if (i % 2) nodes->AddChildFirst(parent, std::to_string(i));
        else nodes->AddChild(parent, std::to_string(i));
    }
    EXPECT_EQ(parent->getFirstChild()->Text(), std::to_string(count - 1));
    EXPECT_EQ(parent->GetLastChild()->Text(), std::to_string(count - 2));
    // Every child once from the front to the back leaves them as they were.
    for (int i = 0; i < count; ++i) parent->getFirstChild()->MoveTo(parent, naAddChild);
    EXPECT_EQ(parent->getFirstChild()->Text(), std::to_string(count - 1));
    // The 150,000 odd texts fill positions 0 to 149999, so position 150000 holds "0" and the next
    // one "2".
    EXPECT_EQ(parent->Item(count / 2)->Text(), "0");
    EXPECT_EQ(parent->Item(count / 2 + 1)->Text(), "2");
    // Even i deletes from the back and odd i from the front, so both ends are emptied.
    for (int i = 0; i < count; ++i) (i % 2 ? parent->getFirstChild() : parent->GetLastChild())->Delete();
    EXPECT_FALSE(parent->HasChildren());
    EXPECT_EQ(nodes->Count(), 1);
    // A generous bound that only a per-step cost linear in the sibling count would exceed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// ------------------------------------------------------------- deletion

TEST(TreeNodesDeletion, SubtreeChildrenFirstWhileIntact) {
    TSampleTree t;
    int data = 7;
    t.a11->SetData(&data);
    t.owner.Log.clear();
    t.owner.OnDeletion = [&](TTreeNode* node) {
        // Still whole and still in place.
        EXPECT_TRUE(node->Deleting());
        // Count drops only as nodes are removed, so during each report it is 6 minus the removing
        // entries logged so far.
        EXPECT_EQ(t.nodes->Count(), 6 - static_cast<int>(t.owner.Only("removing").size()));
        if (node == t.a11) {
            EXPECT_EQ(node->Data(), &data);
            EXPECT_EQ(node->Parent(), t.a1);
            EXPECT_EQ(t.a1->getFirstChild(), node);
            EXPECT_EQ(node->Level(), 2);
        }
    };
    t.a->Delete();
    // Post-order: each node is reported and then removed before the next one, and children come
    // before their parent.
    EXPECT_EQ(t.owner.Log, (Strings{"delete a11", "removing a11", "delete a1", "removing a1", "delete a2",
                                    "removing a2", "delete a", "removing a"}));
    EXPECT_EQ(Shape(*t.nodes), "b c");
    EXPECT_TRUE(t.b->IsFirstNode());
}

TEST(TreeNodesDeletion, SelectionLeavesBeforeDeletionStarts) {
    TSampleTree t;
    t.nodes->SetSelected(t.a11);
    t.owner.Log.clear();
    t.owner.OnDeletion = [&](TTreeNode*) { EXPECT_EQ(t.nodes->Selected(), nullptr); };
    t.a1->Delete();
    // The selection is cleared, with its report, before any node of the subtree is reported.
    EXPECT_EQ(t.owner.Log,
              (Strings{"select nil", "change nil", "delete a11", "removing a11", "delete a1", "removing a1"}));

    // A selection outside the subtree stays, silently; DoChange(nullptr)
    // may select a survivor.
    t.owner.OnDeletion = nullptr;
    t.nodes->SetSelected(t.b);
    t.owner.Log.clear();
    // b lies outside a's subtree, so deleting a's children leaves the selection alone and logs no
    // change or changed entry.
    t.a->DeleteChildren();
    EXPECT_EQ(t.owner.Only("change"), Strings{});
    t.owner.OnChange = [&](TTreeNode* node) {
        if (!node) t.nodes->SetSelected(t.c);
    };
    // Deleting the selected b reports DoChange(nullptr); the handler selects c, which survives.
    t.b->Delete();
    EXPECT_EQ(t.nodes->Selected(), t.c);
    EXPECT_EQ(Shape(*t.nodes), "a c");
}

TEST(TreeNodesDeletion, ClearAndDestructionReportEveryNode) {
    TSampleTree t;
    t.nodes->SetSelected(t.a2);
    t.owner.Log.clear();
    t.nodes->Clear();
    // The selected a2 is cleared first, then every node is reported in post-order across the whole
    // forest.
    EXPECT_EQ(t.owner.Only("delete"), (Strings{"delete a11", "delete a1", "delete a2", "delete a", "delete b", "delete c"}));
    EXPECT_EQ(t.owner.Log.front(), "select nil");
    EXPECT_EQ(t.nodes->Count(), 0);
    EXPECT_EQ(t.nodes->GetFirstNode(), nullptr);

    TRecordingOwner owner;
    {
        TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>(&owner);
        nodes->AddChild(nodes->Add(nullptr, "x"), "y");
    }
    // Destruction reports the child y before its parent x.
    EXPECT_EQ(owner.Only("delete"), (Strings{"delete y", "delete x"}));
}

TEST(TreeNodesDeletion, DeletingInsideDoDeletion) {
    // Deleting the node being deleted, its parent and an unrelated node from
    // the handler: each node is reported once and the tree stays sound.
    TSampleTree t;
    t.owner.OnDeletion = [&](TTreeNode* node) {
        if (node->Text() == "a11") {
            // Deleting a11 and a1, which are already being deleted, adds nothing; deleting a and c
            // from inside the report removes a2, a and c as well.
            node->Delete();
            t.a1->Delete();
            t.a->Delete();
            t.c->Delete();
        }
    };
    t.a1->Delete();
    // Each node appears once, in both the delete and the removing lists.
    EXPECT_EQ(t.owner.Only("delete"),
              (Strings{"delete a11", "delete a1", "delete a2", "delete a", "delete c"}));
    EXPECT_EQ(t.owner.Only("removing"),
              (Strings{"removing a11", "removing a1", "removing a2", "removing a", "removing c"}));
    EXPECT_EQ(Shape(*t.nodes), "b");
    EXPECT_EQ(t.nodes->Count(), 1);
}

TEST(TreeNodesDeletion, ClearingFromDoChange) {
    TSampleTree t;
    t.owner.OnChange = [&](TTreeNode* node) {
        // Clears only on a real selection, which keeps Clear's own DoChange(nullptr) from clearing
        // again.
        if (node) t.nodes->Clear();
    };
    t.nodes->SetSelected(t.a1);
    EXPECT_EQ(t.nodes->Count(), 0);
    EXPECT_EQ(t.nodes->Selected(), nullptr);
    EXPECT_EQ(t.owner.Only("delete").size(), 6u);

    // The same while a selected node is being deleted.
    TSampleTree u;
    u.nodes->SetSelected(u.a11);
    u.owner.Log.clear();
    // Clears on every change, here starting with the DoChange(nullptr) that the deletion of a1
    // reports.
    u.owner.OnChange = [&](TTreeNode*) { u.nodes->Clear(); };
    u.a1->Delete();
    EXPECT_EQ(u.nodes->Count(), 0);
    EXPECT_EQ(u.owner.Only("delete"), (Strings{"delete a11", "delete a1", "delete a2", "delete a", "delete b", "delete c"}));
    EXPECT_EQ(Shape(*u.nodes), "");
}

TEST(TreeNodesDeletion, NodesBeingDeletedCannotBeSelectedGrownOrMoved) {
    TSampleTree t;
    t.owner.OnDeletion = [&](TTreeNode* node) {
        if (node == t.a11) {
            // During the deletion of a, selecting a node of its subtree, adding under one or
            // moving one in or out all raise EInvalidOperation.
            EXPECT_THROW(t.nodes->SetSelected(t.a1), EInvalidOperation);
            EXPECT_THROW(t.nodes->AddChild(t.a1, "late"), EInvalidOperation);
            EXPECT_THROW(t.a2->MoveTo(t.b, naAddChild), EInvalidOperation);
            EXPECT_THROW(t.c->MoveTo(t.a2, naAddChild), EInvalidOperation);
            // Adding as a's last sibling puts the node at the top level, outside the subtree, so
            // it stays.
            t.nodes->Add(t.a, "sibling");  // beside the subtree is fine
        }
    };
    t.a->Delete();
    EXPECT_EQ(t.nodes->Selected(), nullptr);
    EXPECT_EQ(Shape(*t.nodes), "b c sibling");
}

TEST(TreeNodesDeletion, HandlerErrorsSurfaceAfterTheDeletionCompletes) {
    TSampleTree t;
    t.nodes->SetSelected(t.a1);
    // Every handler throws, starting with the DoChange(nullptr) that the deletion of a raises
    // because a1 is selected.
    t.owner.OnChange = [&](TTreeNode*) { throw EAbort("change"); };
    t.owner.OnDeletion = [&](TTreeNode* node) { throw EAbort("deletion of " + node->Text()); };
    try {
        t.a->Delete();
        FAIL() << "expected the handler's exception";
    } catch (const EAbort& e) {
        // The first exception is the one the caller receives, after all four nodes of a's subtree
        // are gone.
        EXPECT_EQ(e.Message(), "change") << "the first error wins";
    }
    EXPECT_EQ(t.owner.Only("delete").size(), 4u);
    EXPECT_EQ(Shape(*t.nodes), "b c");
    EXPECT_EQ(t.nodes->Selected(), nullptr);

    // Destruction swallows them: the nodes go all the same.
    TRecordingOwner owner;
    // During destruction the handler's exceptions do not escape, and both nodes are still
    // reported.
    owner.OnDeletion = [](TTreeNode*) { throw EAbort("x"); };
    {
        TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>(&owner);
        nodes->Add(nullptr, "x");
        nodes->Add(nullptr, "y");
    }
    EXPECT_EQ(owner.Only("delete"), (Strings{"delete x", "delete y"}));
}

TEST(TreeNodesDeletion, DeepTreesNeedNoRecursion) {
    TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>();
    TTreeNode* node = nullptr;
    // Each node is added as the child of the one before it, making a chain 100,000 levels deep.
    for (int i = 0; i < 100000; ++i) node = nodes->AddChild(node, "n");
    EXPECT_EQ(nodes->Count(), 100000);
    TOwned<TTreeNodes> copy = MakeOwned<TTreeNodes>();
    // Copying and clearing the chain must work without deep recursion; Shape is not used here
    // because it recurses.
    copy->Assign(nodes.get());
    EXPECT_EQ(copy->Count(), 100000);
    nodes->Clear();
    EXPECT_EQ(nodes->Count(), 0);
}

// Walking, moving and deleting siblings takes time in proportion to the
// nodes: with a search per step, 300,000 siblings would take minutes.
TEST(TreeNodesDeletion, ManySiblingsAreWalkedAndDeletedInLinearTime) {
    const auto start = std::chrono::steady_clock::now();
    TRecordingOwner owner;
    int deleted = 0;
    owner.OnDeletion = [&](TTreeNode* node) {
        // Children are never top-level nodes, so each one is counted only if it still has a
        // sibling link when it is reported.
        if (node->getNextSibling() || node->getPrevSibling() || node->IsFirstNode()) ++deleted;
    };
    TOwned<TTreeNodes> nodes = MakeOwned<TTreeNodes>(&owner);
    const int count = 300000;
    TTreeNode* parent = nodes->Add(nullptr, "parent");
    for (int i = 0; i < count; ++i) nodes->AddChild(parent, "n");
    int walked = 0;
    for (TTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext()) ++walked;
    // The walk includes the parent itself.
    EXPECT_EQ(walked, count + 1);
    int backwards = 0;
    for (TTreeNode* n = parent->GetLastChild(); n; n = n->getPrevSibling()) ++backwards;
    EXPECT_EQ(backwards, count);

    parent->getFirstChild()->MoveTo(parent, naAddChild);  // first to last
    EXPECT_EQ(parent->GetLastChild()->getPrevSibling()->getNextSibling(), parent->GetLastChild());
    parent->GetLastChild()->Delete();
    nodes->AddChildFirst(parent, "first");
    EXPECT_EQ(parent->getFirstChild()->Text(), "first");
    EXPECT_EQ(parent->getFirstChild()->getNextSibling()->getPrevSibling(), parent->getFirstChild());

    owner.Log.clear();
    parent->DeleteChildren();
    // Each of the count children still showed a sibling link when it was reported.
    EXPECT_EQ(deleted, count);
    EXPECT_EQ(parent->Count(), 0);
    nodes->Clear();
    EXPECT_EQ(nodes->Count(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
