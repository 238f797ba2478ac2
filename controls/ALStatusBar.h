// A status bar that hosts child controls (the retrieval dialog puts its
// progress bar there): a control made with the bar as parent stays its child
// and moves with it, whatever the bar's layout does with its own items.
//
// Like the desktop's status bars it shows a row of text panels of fixed
// widths, the last one reaching the right edge; a temporary message (an
// action hint) covers the panels while it is shown.
#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

class TALStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TALStatusBar(QWidget* parent = nullptr);

    // Replaces the panels; their texts start empty.
    void SetPanels(const QList<int>& widths);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    int PanelWidth(int index) const;
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    // Where panel `index` lies in the bar (empty for a panel that does not
    // exist); a hosted control can be placed over it.
    QRect PanelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Panel {
        int width = 0;
        QString text;
    };
    QList<Panel> panels_;
};
