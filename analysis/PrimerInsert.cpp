#include "analysis/PrimerInsert.h"

#include "controls/FlEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace zv::analysis {

namespace {

constexpr int kEditHeight = 21;
constexpr int kButtonTop = 95;

// A label sized to its text.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QString& hint)
{
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(left, top);
    SetHint(label, hint);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int left, const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    // 60 wide, or as wide as its caption with room on both sides.
    QString caption = text;
    caption.remove(QLatin1Char('&'));
    const int width = std::max(60, button->fontMetrics().horizontalAdvance(caption) + 16);
    button->setGeometry(left, kButtonTop, width, 21);
    button->setFocusPolicy(Qt::StrongFocus);
    SetHint(button, hint);
    return button;
}

// The widest of the names in the font. Every panel receives the same list,
// so it is measured once for them all (an implicitly shared list compares
// equal at once).
int WidestText(const QStringList& names, const QFont& font)
{
    static QStringList measured;
    static QFont measuredFont;
    static int widest = 0;
    if (names == measured && font == measuredFont)
        return widest;
    const QFontMetrics metrics(font);
    widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    measured = names;
    measuredFont = font;
    return widest;
}

// The text with each line break (CR LF, LF or CR) replaced by `joint`.
QString JoinLines(const QString& text, QStringView joint)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            out += c;
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        out += joint;
    }
    return out;
}

// Puts `shown` into the field in place of its text, the caret staying
// behind the same character. Raises the field's change again.
void ReplaceFieldText(QLineEdit* edit, const QString& shown, QStringView joint)
{
    const int caret = static_cast<int>(JoinLines(edit->text().left(edit->cursorPosition()), joint).size());
    edit->setText(shown);
    edit->setCursorPosition(caret);
}

} // namespace

void SetHint(QWidget* w, const QString& hint)
{
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

// --- TPrimerInsert -----------------------------------------------------------

TPrimerInsert::TPrimerInsert(QWidget* parent) : TPrimerPanel(parent)
{
    resize(300, 95);
    setFixedHeight(95);

    closeBtn_ = new QToolButton(this);
    closeBtn_->setText(QStringLiteral("X"));
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    closeBtn_->setFont(f);
    closeBtn_->setFixedSize(14, 14);
    SetHint(closeBtn_, QStringLiteral("Remove primer record"));

    seqLabel_ = MakeLabel(this, QStringLiteral("Sequence  5' --> 3'"), 10, 25, QStringLiteral("Define sequence"));
    nameLabel_ = MakeLabel(this, QStringLiteral("Name:"), 20, 70, QStringLiteral("Define sequence's name"));
    lengthLabel_ = new QLabel(QStringLiteral("0 bp"), this);
    lengthLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lengthLabel_->adjustSize();
    SetHint(lengthLabel_, QStringLiteral("Sequence's length"));

    seqEdit_ = new QLineEdit(this);
    SetHint(seqEdit_, QStringLiteral("Define sequence"));
    nameEdit_ = new QLineEdit(this);
    SetHint(nameEdit_, QStringLiteral("Define sequence's name"));

    setTabOrder(closeBtn_, seqEdit_);
    setTabOrder(seqEdit_, nameEdit_);

    connect(closeBtn_, &QToolButton::clicked, this, [this] { DoClose(); });
    connect(seqEdit_, &QLineEdit::textChanged, this, [this] { SequenceChanged(); });
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { NameChanged(); });
    TPrimerInsert::LayoutControls();
}

void TPrimerInsert::SetPrimerName(const QString& name)
{
    primerName_ = name;
    if (nameEdit_->text() == name)
        NameChanged();
    else
        nameEdit_->setText(name);  // runs NameChanged
}

void TPrimerInsert::SetSequence(const QString& text)
{
    sequence_ = text;
    if (seqEdit_->text() == text)
        SequenceChanged();
    else
        seqEdit_->setText(text);  // runs SequenceChanged
}

bool TPrimerInsert::VisibleBntClose() const { return !closeBtn_->isHidden(); }

void TPrimerInsert::SetVisibleBntClose(bool visible) { closeBtn_->setVisible(visible); }

void TPrimerInsert::SequenceChanged()
{
    const QString text = seqEdit_->text();
    lengthLabel_->setText(QString::number(TrimText(text).size()) + QStringLiteral(" bp"));
    lengthLabel_->adjustSize();
    LayoutControls();
    // A sequence pasted from several lines is one sequence: the field would
    // show its line breaks as blanks that a project cannot keep, so they go
    // at once, as the letters become capitals.
    const QString shown = JoinLines(text, {}).toUpper();
    if (shown != text && !inSequenceChange_) {
        // Writing the text raises the change again; that pass finds it as
        // shown and does the rest.
        inSequenceChange_ = true;
        ReplaceFieldText(seqEdit_, shown, {});
        inSequenceChange_ = false;
        return;
    }
    sequence_ = seqEdit_->text();
    emit OnSequenceChange(this);
}

void TPrimerInsert::NameChanged()
{
    // A name's line breaks become the blanks the field shows them as, which
    // is what a project keeps. Writing the text runs this again.
    const QString shown = JoinLines(nameEdit_->text(), u" ");
    if (shown != nameEdit_->text()) {
        ReplaceFieldText(nameEdit_, shown, u" ");
        return;
    }
    primerName_ = TrimText(nameEdit_->text());
    ApplyTitleCaption(primerName_);
    emit OnNameChange(this);
}

void TPrimerInsert::DoClose() { emit OnClose(this); }

void TPrimerInsert::LayoutControls()
{
    const int w = width();
    closeBtn_->move(w - 4 - closeBtn_->width(), 4);
    lengthLabel_->move(w - lengthLabel_->width() - 20, 25);
    // "Name:" stands at 20 unless the font makes it run under the name field
    // at 55; then it ends just before the field.
    nameLabel_->move(std::max(2, std::min(20, 55 - 3 - nameLabel_->width())), 70);
    seqEdit_->setGeometry(10, 40, std::max(10, w - 20), kEditHeight);
    nameEdit_->setGeometry(55, 67, std::max(10, w - 65), kEditHeight);
}

void TPrimerInsert::resizeEvent(QResizeEvent* event)
{
    TPrimerPanel::resizeEvent(event);
    LayoutControls();
}

// --- TMPPrimerInsert ---------------------------------------------------------

TMPPrimerInsert::TMPPrimerInsert(QWidget* parent) : TPrimerInsert(parent)
{
    setFixedHeight(125);
    includeBox_ = new QCheckBox(this);
    includeBox_->setGeometry(4 + frameWidth(), 2 + frameWidth(), 15, 16);
    includeBox_->setChecked(true);
    SetHint(includeBox_, QStringLiteral("Include this primer in analyses"));

    multiplexBtn_ = MakeButton(this, QStringLiteral("&Multiplex"), 80, QStringLiteral("Compare this primer to other primers"));
    propertiesBtn_ = MakeButton(this, QStringLiteral("Properties"), 10, QStringLiteral("Show primer properties"));
    propertiesBtn_->setEnabled(false);

    setTabOrder(includeBox_, closeBtn_);
    setTabOrder(nameEdit_, propertiesBtn_);
    setTabOrder(propertiesBtn_, multiplexBtn_);

    connect(multiplexBtn_, &QPushButton::clicked, this, [this] { DoMultiplex(); });
    connect(propertiesBtn_, &QPushButton::clicked, this, [this] { DoProperties(); });
    connect(includeBox_, &QCheckBox::toggled, this, [this] { emit OnIncludeChange(this); });
}

bool TMPPrimerInsert::GetIncluded() const { return includeBox_->isChecked(); }

void TMPPrimerInsert::SetIncluded(bool on) { includeBox_->setChecked(on); }

void TMPPrimerInsert::SetMultiplexEnabled(bool on)
{
    multiplexEnabled_ = on;
    multiplexBtn_->setEnabled(on);
}

void TMPPrimerInsert::SetPropertiesEnabled(bool on)
{
    propertiesEnabled_ = on;
    propertiesBtn_->setEnabled(on);
}

void TMPPrimerInsert::ApplyTitleCaption(const QString& text)
{
    // Room for the include box on the title bar.
    ShowTitle(QStringLiteral("        ") + TrimText(text));
}

void TMPPrimerInsert::SequenceChanged()
{
    TPrimerInsert::SequenceChanged();
    SetPropertiesEnabled(!Sequence().isEmpty());
}

void TMPPrimerInsert::DoMultiplex() { emit OnMultiplex(this); }

void TMPPrimerInsert::DoProperties() { emit OnProperties(this); }

// --- TMPPrimerInsert2 --------------------------------------------------------

TMPPrimerInsert2::TMPPrimerInsert2(QWidget* parent) : TMPPrimerInsert(parent)
{
    pairBtn_ = MakeButton(this, QStringLiteral("Pair with"), 160, QStringLiteral("Analyze Primer pairs"));
    partnerBox_ = new QComboBox(this);
    partnerBox_->setEditable(false);
    SetHint(partnerBox_, QStringLiteral("Choose primer pair"));
    setTabOrder(multiplexBtn_, pairBtn_);
    setTabOrder(pairBtn_, partnerBox_);
    connect(pairBtn_, &QPushButton::clicked, this, [this] { DoPairWith(); });
    TMPPrimerInsert2::LayoutControls();
}

void TMPPrimerInsert2::SetPairList(const QStringList& names)
{
    pairList_ = names;
    const QSignalBlocker block(partnerBox_);
    partnerBox_->clear();
    partnerBox_->addItems(names);
    partnerBox_->setCurrentIndex(-1);
    LayoutControls();
    DoPairListChanged();
}

void TMPPrimerInsert2::SetPairWithEnabled(bool on)
{
    pairWithEnabled_ = on;
    pairBtn_->setEnabled(on);
}

int TMPPrimerInsert2::PartnerBoxWidthNeeded() const
{
    // As the box measures itself: the text, then the frame and the arrow.
    const QFontMetrics metrics(partnerBox_->font());
    QStyleOptionComboBox option;
    option.initFrom(partnerBox_);
    option.editable = false;
    option.frame = true;
    const QSize text(WidestText(pairList_, partnerBox_->font()), std::max(metrics.height(), 14) + 2);
    return partnerBox_->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, partnerBox_).width();
}

int TMPPrimerInsert2::WidthForReadablePartner() const
{
    // The buttons with the narrow gaps (4, 4 and 3), and 10 at either side.
    const int buttons = propertiesBtn_->width() + multiplexBtn_->width() + pairBtn_->width();
    return 10 + buttons + 4 + 4 + 3 + PartnerBoxWidthNeeded() + 10;
}

void TMPPrimerInsert2::LayoutControls()
{
    TMPPrimerInsert::LayoutControls();
    if (!partnerBox_)
        return;
    // The buttons follow one another with their gaps, however wide their
    // captions make them.
    // In a narrow panel the gaps shrink so the partner box keeps room for
    // the names of its list.
    const int buttons = propertiesBtn_->width() + multiplexBtn_->width() + pairBtn_->width();
    const bool narrow = width() - (10 + buttons + 10 + 20 + 5 + 10) < PartnerBoxWidthNeeded();
    multiplexBtn_->move(propertiesBtn_->geometry().right() + 1 + (narrow ? 4 : 10), kButtonTop);
    pairBtn_->move(multiplexBtn_->geometry().right() + 1 + (narrow ? 4 : 20), kButtonTop);
    const int left = pairBtn_->geometry().right() + 1 + (narrow ? 3 : 5);
    partnerBox_->setGeometry(left, kButtonTop, std::max(20, width() - left - 10), 24);
}

void TMPPrimerInsert2::DoPairWith() { emit OnPairWith(this); }

void TMPPrimerInsert2::DoPairListChanged() { emit OnPairListChanged(this); }

// --- TMPPrimerInsert3 --------------------------------------------------------

TMPPrimerInsert3::TMPPrimerInsert3(QWidget* parent) : TMPPrimerInsert2(parent)
{
    reverseBtn_ = new QPushButton(QStringLiteral("<->"), this);
    reverseBtn_->setFixedSize(30, 21);
    SetHint(reverseBtn_, QStringLiteral("Reverse primer"));
    setTabOrder(seqEdit_, reverseBtn_);
    setTabOrder(reverseBtn_, nameEdit_);
    connect(reverseBtn_, &QPushButton::clicked, this, [this] { DoReverse(); });
    TMPPrimerInsert3::LayoutControls();
}

void TMPPrimerInsert3::SetReverseEnabled(bool on)
{
    reverseEnabled_ = on;
    reverseBtn_->setEnabled(on);
}

void TMPPrimerInsert3::LayoutControls()
{
    TMPPrimerInsert2::LayoutControls();
    if (!reverseBtn_)
        return;
    // The reverse button takes the right end of the sequence field.
    const int fieldRight = 10 + std::max(10, width() - 20);
    reverseBtn_->move(fieldRight - reverseBtn_->width(), 40);
    seqEdit_->setGeometry(10, 40, std::max(10, width() - 20 - 35), kEditHeight);
}

void TMPPrimerInsert3::DoReverse()
{
    const QString trimmed = TrimText(seqEdit_->text());
    QString reversed;
    reversed.reserve(trimmed.size());
    for (auto it = trimmed.crbegin(); it != trimmed.crend(); ++it)
        reversed += *it;
    if (seqEdit_->text() == reversed)
        SequenceChanged();
    else
        seqEdit_->setText(reversed);
    emit OnReverse(this);
}

// --- TBeaconInsert -----------------------------------------------------------

TBeaconInsert::TBeaconInsert(QWidget* parent) : TPrimerInsert(parent)
{
    setFixedHeight(125);
    propertiesBtn_ = MakeButton(this, QStringLiteral("Properties"), 10, QStringLiteral("Show beacon properties"));

    stemEdit_ = new TSpinFloatEdit(this);
    stemEdit_->BeginLoading();
    stemEdit_->ChangeDigits(0);
    stemEdit_->ChangeMin(4);
    stemEdit_->ChangeMax(99);
    stemEdit_->SetIncrement(1);
    stemEdit_->SetValue(6);
    stemEdit_->resize(50, 21);
    SetHint(stemEdit_, QStringLiteral("Define stem length"));
    stemLabel_ = new QLabel(QStringLiteral("Stem length"), this);
    stemLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stemLabel_->adjustSize();
    SetHint(stemLabel_, QStringLiteral("Beacon's stem length"));

    setTabOrder(nameEdit_, propertiesBtn_);
    setTabOrder(propertiesBtn_, stemEdit_);

    connect(propertiesBtn_, &QPushButton::clicked, this, [this] { DoProperties(); });
    connect(stemEdit_, &TSpinFloatEdit::OnChange, this, [this] { StemLengthChanged(); });
    stemEdit_->Loaded();
    StemLengthChanged();
    TBeaconInsert::LayoutControls();
}

void TBeaconInsert::SetPropertiesEnabled(bool on)
{
    propertiesEnabled_ = on;
    propertiesBtn_->setEnabled(on);
}

void TBeaconInsert::ApplyTitleCaption(const QString& text)
{
    ShowTitle(QStringLiteral("        ") + TrimText(text));
}

void TBeaconInsert::SequenceChanged()
{
    TPrimerInsert::SequenceChanged();
    SetPropertiesEnabled(!Sequence().isEmpty());
}

void TBeaconInsert::LayoutControls()
{
    TPrimerInsert::LayoutControls();
    if (!stemEdit_)
        return;
    stemEdit_->move(width() - 10 - stemEdit_->width(), 96);
    stemLabel_->move(width() - stemLabel_->width() - 70, 100);
}

void TBeaconInsert::DoProperties() { emit OnProperties(this); }

void TBeaconInsert::StemLengthChanged()
{
    stemLength_ = static_cast<int>(std::trunc(stemEdit_->Value()));
    emit OnStemLengthChange(this);
}

} // namespace zv::analysis
