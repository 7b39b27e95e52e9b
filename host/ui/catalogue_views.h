// The catalogue tree and the variant view: the figure variants of the
// catalogue with their icons from the icon library.
#pragma once

#include <QListWidget>
#include <QTreeWidget>

namespace ui {

struct Catalogue;

// The icons of the catalogue's entries, entry i at index i, taken from its
// icon library (a Qt binary resource file beside the program holding one
// image per icon resource name under ":/icons/").  Empty when the library
// cannot be loaded; an entry whose icon is missing gets an empty icon.
QList<QIcon> LoadEntryIcons(const Catalogue& catalogue, QSize size);

class CMacrosTreeCtrl : public QTreeWidget {
public:
    explicit CMacrosTreeCtrl(QWidget* parent = nullptr);
    ~CMacrosTreeCtrl() override;
    // Builds the tree from the catalogue and selects the first root node.
    void Build(const Catalogue& catalogue);
    // Index of the catalogue entry of a node; -1 for none.
    static int EntryIndex(const QTreeWidgetItem* item);
};

class CMacrosViewCtrl : public QListWidget {
public:
    explicit CMacrosViewCtrl(QWidget* parent = nullptr);
    ~CMacrosViewCtrl() override;
    void LoadIcons(const Catalogue& catalogue);
    // Shows the variants of the catalogue tree's selected node.
    void FillBlock();
    // Selects every child of the tree's selected node whose entry is `index`.
    void SelectVariant(int index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QList<QIcon> icons_;
};

}  // namespace ui
