// The titled panel: a raised panel with a coloured title bar across its top
// that frames the figures of one primer or probe. The bar carries the only
// text; a layout set on the panel, and the panel's contents rectangle, start
// below the bar.
#pragma once

#include <QFrame>
#include <QString>

namespace zv::controls {

// The title bar: a raised panel in the active-caption colour whose text is
// drawn left-justified in white bold Arial 8 points. Controls may be placed
// on it (the analyser's panels put their close button there).
class TPrimerPanelTitle : public QFrame {
    Q_OBJECT

public:
    explicit TPrimerPanelTitle(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace zv::controls

class TPrimerPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int TitleHeight = 20;

    explicit TPrimerPanel(QWidget* parent = nullptr);

    zv::controls::TPrimerPanelTitle* TitleBar() const { return title_; }

    // The text on the title bar as shown: two blanks + the trimmed text last
    // written (derived panels may show it differently, see ApplyTitleCaption).
    QString TitleCaption() const { return title_->Caption(); }
    void SetTitleCaption(const QString& text) { ApplyTitleCaption(text); }

    // Blanks and control characters removed from both ends.
    static QString TrimText(const QString& text);

protected:
    // The writer of TitleCaption: the bar shows two blanks + text trimmed.
    virtual void ApplyTitleCaption(const QString& text);
    // Puts `shown` on the bar, which makes it the TitleCaption.
    void ShowTitle(const QString& shown);

    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceTitleBar();

    zv::controls::TPrimerPanelTitle* title_;
};
