/*
 * Builds and fills the dimers panel. It is a tab widget with four pages: upper primer, lower
 * primer, TaqMan and beacon. Each page holds info panels of caption/value label rows, a length
 * spin box, and a vertical splitter of read-only monospace boxes that show annealing text. The
 * constructor makes the panels first, then the pages; MakePage calls MakeBox for each box, and
 * MakeBox records the box in boxes_ so the shared context menu, Copy and Select All can find the
 * focused one. ShowMolInfo passes one TPrimerMolInfo to the per-page Show methods, which write
 * through SetLabel, SetBox and SetMark; these skip unchanged values and count real writes in
 * writes_.
 */
#include "seqwindow/Dimers.h"

#include "controls/FlEdit.h"
#include "controls/PrimerInsert.h"
#include "seqwindow/core/DimersInfo.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// SetBox compares new text against this stored copy rather than reading the document back, so an
// unchanged result costs no setPlainText and no write count.
const char* kBoxText = "boxText";  // the text a box was last given

// Passing the size explicitly converts the whole std::string, embedded NUL bytes included, without
// a length scan.
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void SetLabelColor(QLabel* label, const QColor& color)
{
    // QLabel draws its text in the WindowText role, so changing only that role recolours the text
    // and leaves the background alone.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace

TFrameDimers::TFrameDimers(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setToolTip(QStringLiteral("Show primer annealing"));
    // The minimum width keeps all four tab captions the same width.
    PageControl->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 130px; }"));
    layout->addWidget(PageControl);

    // Only the two primer panels get the fixed and custom-fixed marks; the other panels are built
    // without mark pointers, so MakePanel skips that block for them.
    PanelUpperInfo = MakePanel(QStringLiteral("  Upper primer"),
                               {{QStringLiteral("5' - position"), &LabelUpperPos},
                                {QStringLiteral("Length"), &LabelUpperLength},
                                {QStringLiteral("GC%"), &LabelUpperGC},
                                {QStringLiteral("Tm"), &LabelUpperTm},
                                {QStringLiteral("dG"), &LabelUpperdG},
                                {QStringLiteral("3' -tail GC%"), &LabelUpperTailGC}},
                               &ImageUpperFixed, &ImageUpperCustomFixed);
    // There are two PCR product panels because a widget can sit on only one page; ShowPCRProduct
    // writes the same values into both.
    PanelPCRInfo1 = MakePanel(QStringLiteral("  PCR product"),
                              {{QStringLiteral("Position"), &LabelPCRPos1},
                               {QStringLiteral("Length"), &LabelPCRLength1},
                               {QStringLiteral("GC% difference"), &LabelPCRGCDif1},
                               {QStringLiteral("Tm difference"), &LabelPCRTmDif1}});
    PanelLowerInfo = MakePanel(QStringLiteral("  Lower primer"),
                               {{QStringLiteral("5' - position"), &LabelLowerPos},
                                {QStringLiteral("Length"), &LabelLowerLength},
                                {QStringLiteral("GC%"), &LabelLowerGC},
                                {QStringLiteral("Tm"), &LabelLowerTm},
                                {QStringLiteral("dG"), &LabelLowerdG},
                                {QStringLiteral("3' -tail GC%"), &LabelLowerTailGC}},
                               &ImageLowerFixed, &ImageLowerCustomFixed);
    PanelPCRInfo2 = MakePanel(QStringLiteral("  PCR product"),
                              {{QStringLiteral("Position"), &LabelPCRPos2},
                               {QStringLiteral("Length"), &LabelPCRLength2},
                               {QStringLiteral("GC% difference"), &LabelPCRGCDif2},
                               {QStringLiteral("Tm difference"), &LabelPCRTmDif2}});
    PanelTaqManInfo = MakePanel(QStringLiteral("  TaqMan probe"),
                                {{QStringLiteral("5' - position"), &LabelTaqManPos},
                                 {QStringLiteral("Length"), &LabelTaqManLength},
                                 {QStringLiteral("GC%"), &LabelTaqManGC},
                                 {QStringLiteral("Tm"), &LabelTaqManTm},
                                 {QStringLiteral("dG"), &LabelTaqMandG}});
    PanelBeaconInfo = MakePanel(QStringLiteral("  Beacon probe"),
                                {{QStringLiteral("5' - position"), &LabelBeaconPos},
                                 {QStringLiteral("Length"), &LabelBeaconLength},
                                 {QStringLiteral("GC%"), &LabelBeaconGC},
                                 {QStringLiteral("Tm"), &LabelBeaconTm},
                                 {QStringLiteral("dG"), &LabelBeacondG}});

    // The panels must already exist here, because MakePage reparents them onto the new page.
    // MakePage also creates the spin box into the member passed by reference, and the boxes are
    // stacked in the order listed.
    TSUpperPrimer = MakePage(QStringLiteral("&Upper primer"), {PanelUpperInfo, PanelPCRInfo1}, SpinUpperLength,
                             QStringLiteral("Change Upper primer length"),
                             {{QStringLiteral(" Upper-Lower primer annealing "), &MemoUpLo},
                              {QStringLiteral(" Upper primer self annealing "), &MemoUp},
                              {QStringLiteral(" Upper primer loops "), &MemoUpL}});
    TSLowerPrimer = MakePage(QStringLiteral("&Lower primer"), {PanelLowerInfo, PanelPCRInfo2}, SpinLowerLength,
                             QStringLiteral("Change lower primer length"),
                             {{QStringLiteral(" Upper-Lower primer annealing "), &MemoLoUp},
                              {QStringLiteral(" Lower primer self annealing "), &MemoLo},
                              {QStringLiteral(" Lower primer loops "), &MemoLoL}});
    TSTaqMan = MakePage(QStringLiteral("&TaqMan"), {PanelTaqManInfo}, SpinTaqManLength,
                        QStringLiteral("Change TaqMan probe length"),
                        {{QStringLiteral(" TaqMan self annealing "), &MemoTa},
                         {QStringLiteral("TaqMan loops "), &MemoTaL},
                         {QStringLiteral(" TaqMan-Upper primer annealing "), &MemoTaUp},
                         {QStringLiteral(" TaqMan-Lower primer annealing "), &MemoTaLo}});
    TSBeacon = MakePage(QStringLiteral("&Beacon"), {PanelBeaconInfo}, SpinBeaconProbeLength,
                        QStringLiteral("Change Beacon probe length"),
                        {{QStringLiteral(" Beacon self annealing "), &MemoBe},
                         {QStringLiteral("Beacon loops "), &MemoBeL},
                         {QStringLiteral("Beacon-Upper primer annealing "), &MemoBeUp},
                         {QStringLiteral("Beacon-Lower primer annealing "), &MemoBeLo}});
    // Object names are set after MakePage returns, because the pages and spin boxes do not exist
    // before that call.
    TSUpperPrimer->setObjectName(QStringLiteral("TSUpperPrimer"));
    TSLowerPrimer->setObjectName(QStringLiteral("TSLowerPrimer"));
    TSTaqMan->setObjectName(QStringLiteral("TSTaqMan"));
    TSBeacon->setObjectName(QStringLiteral("TSBeacon"));
    SpinUpperLength->setObjectName(QStringLiteral("SpinUpperLength"));
    SpinLowerLength->setObjectName(QStringLiteral("SpinLowerLength"));
    SpinTaqManLength->setObjectName(QStringLiteral("SpinTaqManLength"));
    SpinBeaconProbeLength->setObjectName(QStringLiteral("SpinBeaconProbeLength"));

    EditCopy = new QAction(QStringLiteral("&Copy"), this);
    EditCopy->setObjectName(QStringLiteral("EditCopy"));
    EditCopy->setToolTip(QStringLiteral("Copy"));
    EditCopy->setStatusTip(QStringLiteral("Copies the selection and puts it on the Clipboard"));
    EditSelectAll = new QAction(QStringLiteral("Select &All"), this);
    EditSelectAll->setObjectName(QStringLiteral("EditSelectAll"));
    EditSelectAll->setToolTip(QStringLiteral("Select All"));
    EditSelectAll->setStatusTip(QStringLiteral("Selects the entire document"));
    connect(EditCopy, &QAction::triggered, this, &TFrameDimers::ActiveBoxCopy);
    connect(EditSelectAll, &QAction::triggered, this, &TFrameDimers::ActiveBoxSelectAll);
    PUMAnnealingResults = new QMenu(this);
    PUMAnnealingResults->setObjectName(QStringLiteral("PUMAnnealingResults"));
    PUMAnnealingResults->addAction(EditCopy);
    PUMAnnealingResults->addAction(EditSelectAll);
    // This loop runs after every MakePage call, so boxes_ already holds all fourteen boxes.
    // Focusing the box before the menu pops up lets ActiveBox find it when Copy or Select All
    // fires.
    for (QPlainTextEdit* box : boxes_) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& pos) {
            box->setFocus();
            PUMAnnealingResults->popup(box->viewport()->mapToGlobal(pos));
        });
    }
    // A menu opened from the tab widget focuses no box, so its actions act on whichever box
    // already has focus, or do nothing.
    PageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PUMAnnealingResults->popup(PageControl->mapToGlobal(pos)); });
}

TPrimerPanel* TFrameDimers::MakePanel(const QString& title, const QList<QPair<QString, QLabel**>>& rows,
                                      QLabel** fixedMark, QLabel** customMark)
{
    // The panel has no parent yet; MakePage gives it one, and the labels below are owned by the
    // panel.
    auto* panel = new TPrimerPanel;
    panel->SetTitleCaption(title);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const auto& [caption, value] : rows) {
        // Row i holds the caption in column 0 and its value label in column 1; the value starts as
        // ":" until the first Show call.
        grid->addWidget(new QLabel(caption, panel), row, 0);
        *value = new QLabel(QStringLiteral(":"), panel);
        (*value)->setMinimumWidth(110);
        grid->addWidget(*value, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // Marks are built only when both pointers are given; passing one alone adds no marks.
    if (fixedMark && customMark) {
        // Both marks are 16 by 16 pixels and take their icons from the frame's current style.
        const int size = 16;
        *fixedMark = new QLabel(panel);
        (*fixedMark)->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(size, size));
        (*fixedMark)->setToolTip(QStringLiteral("Fixed primer"));
        *customMark = new QLabel(panel);
        (*customMark)->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(size, size));
        (*customMark)->setToolTip(QStringLiteral("Custom fixed primer"));
        // Both marks go into the same cell at row 0, column 2 and start hidden; SetMark later
        // shows one, both or neither.
        for (QLabel* mark : {*fixedMark, *customMark}) {
            mark->setFixedSize(size, size);
            mark->hide();
            grid->addWidget(mark, 0, 2, Qt::AlignRight | Qt::AlignTop);
        }
    }
    return panel;
}

QPlainTextEdit* TFrameDimers::MakeBox()
{
    // The box has no parent here; the caller adds it to a group layout, which takes ownership.
    auto* box = new QPlainTextEdit;
    box->setReadOnly(true);
    // No wrapping, a fixed-pitch font and permanent scroll bars keep the columns of an annealing
    // diagram lined up.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the box instead of inserting a tab character.
    box->setTabChangesFocus(true);
    box->setUndoRedoEnabled(false);
    box->setMinimumHeight(30);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    box->setFont(font);
    // Seeding an empty stored text means the first SetBox with an empty string counts as unchanged
    // and writes nothing.
    box->setProperty(kBoxText, QString());
    boxes_.append(box);
    return box;
}

QWidget* TFrameDimers::MakePage(const QString& caption, const QList<TPrimerPanel*>& panels, TSpinFloatEdit*& spin,
                                const QString& spinHint, const QList<QPair<QString, QPlainTextEdit**>>& boxes)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);

    // The left column stacks the info panels, then the length row, then a stretch that pushes them
    // to the top.
    auto* left = new QVBoxLayout;
    for (TPrimerPanel* p : panels) {
        p->setParent(page);
        p->setMinimumWidth(230);
        left->addWidget(p);
    }
    auto* spinRow = new QHBoxLayout;
    auto* spinLabel = new QLabel(QStringLiteral("Length"), page);
    spin = new TSpinFloatEdit(page);
    // The length is a whole number from 10 to 50, starting at 20, with at most two typed
    // characters.
    spin->ChangeDigits(0);
    spin->ChangeMax(50);
    spin->ChangeMin(10);
    spin->SetIncrement(1);
    spin->SetValue(20);
    spin->setMaxLength(2);
    spin->setToolTip(spinHint);
    spin->setFixedWidth(56);
    // The buddy link lets the label's mnemonic, if it has one, move focus to the spin box.
    spinLabel->setBuddy(spin);
    spinRow->addWidget(spinLabel);
    spinRow->addWidget(spin);
    spinRow->addStretch(1);
    left->addLayout(spinRow);
    left->addStretch(1);
    row->addLayout(left);

    // The splitter cannot collapse a group, so every annealing box stays visible; each group is at
    // least 50 pixels high.
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setChildrenCollapsible(false);
    for (const auto& [title, box] : boxes) {
        auto* group = new QGroupBox(title, splitter);
        group->setMinimumHeight(50);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(4, 2, 4, 4);
        *box = MakeBox();
        groupLayout->addWidget(*box);
        splitter->addWidget(group);
    }
    // The stretch factor of 1 gives the splitter all spare width, so the info column keeps its
    // natural size.
    row->addWidget(splitter, 1);
    PageControl->addTab(page, caption);
    return page;
}

void TFrameDimers::SetLabel(QLabel* label, const std::string& text)
{
    // The label is written only when its text actually changes, and writes_ counts only those
    // writes.
    const QString value = FromUtf8(text);
    if (label->text() == value)
        return;
    label->setText(value);
    ++writes_;
}

void TFrameDimers::SetBox(QPlainTextEdit* box, const std::string& text)
{
    const QString value = FromUtf8(text);
    // Comparison is against the stored copy from kBoxText; when the text differs, the copy and the
    // shown text are updated together.
    if (box->property(kBoxText).toString() == value)
        return;
    box->setProperty(kBoxText, value);
    box->setPlainText(value);
    ++writes_;
}

void TFrameDimers::SetMark(QLabel* mark, bool shown)
{
    // isVisibleTo checks the mark's own visibility flag relative to its panel, so the comparison
    // is correct even while the mark's tab is not shown.
    if (mark->isVisibleTo(mark->parentWidget()) != shown)
        mark->setVisible(shown);
}

void TFrameDimers::ShowMolInfo(const TPrimerMolInfo& mol)
{
    // PrimerDimerText reaches both MemoUpLo and MemoLoUp, so the upper and lower pages show the
    // same primer-pair annealing.
    ShowLowerPrimer(mol);
    ShowUpperPrimer(mol);
    ShowPCRProduct(mol);
    ShowTaqMan(mol);
    ShowBeacon(mol);
}

void TFrameDimers::ShowUpperPrimer(const TPrimerMolInfo& mol)
{
    // The zv helper returns ready-formatted strings and mark flags; this method only places them.
    const zv::TDimersPrimerInfo info = zv::UpperPrimerInfo(mol);
    SetMark(ImageUpperFixed, info.FixedMark);
    SetMark(ImageUpperCustomFixed, info.CustomFixedMark);
    SetLabel(LabelUpperPos, info.Pos);
    SetLabel(LabelUpperLength, info.Length);
    SetLabel(LabelUpperGC, info.GC);
    SetLabel(LabelUpperTm, info.Tm);
    SetLabel(LabelUpperdG, info.dG);
    SetLabel(LabelUpperTailGC, info.TailGC);
    SetBox(MemoUp, mol.UpperSelfDimerText);
    SetBox(MemoUpLo, mol.PrimerDimerText);
    SetBox(MemoUpL, mol.UpperHairpinText);
}

void TFrameDimers::ShowLowerPrimer(const TPrimerMolInfo& mol)
{
    const zv::TDimersPrimerInfo info = zv::LowerPrimerInfo(mol);
    SetMark(ImageLowerFixed, info.FixedMark);
    SetMark(ImageLowerCustomFixed, info.CustomFixedMark);
    SetLabel(LabelLowerPos, info.Pos);
    SetLabel(LabelLowerLength, info.Length);
    SetLabel(LabelLowerGC, info.GC);
    SetLabel(LabelLowerTm, info.Tm);
    SetLabel(LabelLowerdG, info.dG);
    SetLabel(LabelLowerTailGC, info.TailGC);
    SetBox(MemoLo, mol.LowerSelfDimerText);
    SetBox(MemoLoUp, mol.PrimerDimerText);
    SetBox(MemoLoL, mol.LowerHairpinText);
}

void TFrameDimers::ShowPCRProduct(const TPrimerMolInfo& mol)
{
    // One set of PCR values fills both the "1" labels on the upper page and the "2" labels on the
    // lower page.
    const zv::TDimersPCRInfo info = zv::PCRProductInfo(mol);
    SetLabel(LabelPCRPos1, info.Pos);
    SetLabel(LabelPCRLength1, info.Length);
    SetLabel(LabelPCRGCDif1, info.GCDif);
    SetLabel(LabelPCRTmDif1, info.TmDif);
    SetLabel(LabelPCRPos2, info.Pos);
    SetLabel(LabelPCRLength2, info.Length);
    SetLabel(LabelPCRGCDif2, info.GCDif);
    SetLabel(LabelPCRTmDif2, info.TmDif);
}

void TFrameDimers::ShowTaqMan(const TPrimerMolInfo& mol)
{
    // TaqMan has no marks and no tail GC row; its four boxes get self, hairpin, upper and lower
    // dimer texts.
    const zv::TDimersProbeInfo info = zv::TaqManInfo(mol);
    SetLabel(LabelTaqManPos, info.Pos);
    SetLabel(LabelTaqManLength, info.Length);
    SetLabel(LabelTaqManGC, info.GC);
    SetLabel(LabelTaqManTm, info.Tm);
    SetLabel(LabelTaqMandG, info.dG);
    SetBox(MemoTa, mol.TaqManSelfDimerText);
    SetBox(MemoTaL, mol.TaqManHairpinText);
    SetBox(MemoTaUp, mol.TaqManUpperDimerText);
    SetBox(MemoTaLo, mol.TaqManLowerDimerText);
}

void TFrameDimers::ShowBeacon(const TPrimerMolInfo& mol)
{
    // The beacon page mirrors the TaqMan page field for field, but its values come from the beacon
    // info and beacon texts.
    const zv::TDimersProbeInfo info = zv::BeaconInfo(mol);
    SetLabel(LabelBeaconPos, info.Pos);
    SetLabel(LabelBeaconLength, info.Length);
    SetLabel(LabelBeaconGC, info.GC);
    SetLabel(LabelBeaconTm, info.Tm);
    SetLabel(LabelBeacondG, info.dG);
    SetBox(MemoBe, mol.BeaconSelfDimerText);
    SetBox(MemoBeL, mol.BeaconHairpinText);
    SetBox(MemoBeUp, mol.BeaconUpperDimerText);
    SetBox(MemoBeLo, mol.BeaconLowerDimerText);
}

void TFrameDimers::SetInfoColors(QColor upper, QColor lower, QColor pcr)
{
    // Only direct child labels are painted, meaning the caption labels, the value labels and, on
    // primer panels, the icon marks.
    auto paint = [](TPrimerPanel* panel, const QColor& color) {
        for (QLabel* label : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            SetLabelColor(label, color);
    };
    paint(PanelUpperInfo, upper);
    paint(PanelLowerInfo, lower);
    // The TaqMan and beacon panels take the lower primer's colour, because no separate colour
    // exists for probes.
    paint(PanelTaqManInfo, lower);
    paint(PanelBeaconInfo, lower);
    paint(PanelPCRInfo1, pcr);
    paint(PanelPCRInfo2, pcr);
}

QPlainTextEdit* TFrameDimers::ActiveBox() const
{
    // The focused box is found by scanning boxes_ in creation order; nullptr is returned when no
    // box has focus.
    for (QPlainTextEdit* box : boxes_) {
        if (box->hasFocus())
            return box;
    }
    return nullptr;
}

void TFrameDimers::ActiveBoxCopy()
{
    // Copy does nothing when no box has focus, for example after a menu opened from the tab
    // widget.
    if (QPlainTextEdit* box = ActiveBox())
        box->copy();
}

void TFrameDimers::ActiveBoxSelectAll()
{
    // As with Copy, Select All acts only on the focused box and is ignored when none has focus.
    if (QPlainTextEdit* box = ActiveBox())
        box->selectAll();
}
