// The find dialog of the text panes (results, sequence entry): the search text and its buttons only
// (no match-case, whole-word or direction controls; the search always runs
// forward). In replace mode it also holds the replacement text.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zv::controls {

class TFindDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Find, Replace };

    explicit TFindDialog(Mode mode, QWidget* parent = nullptr);

    Mode DialogMode() const { return mode_; }
    QString FindText() const;
    void SetFindText(const QString& text);
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);

    QPushButton* FindButton() const { return findBtn_; }
    QPushButton* ReplaceButton() const { return replaceBtn_; }
    QPushButton* ReplaceAllButton() const { return replaceAllBtn_; }

signals:
    void Find();
    void Replace();

private:
    Mode mode_;
    QLineEdit* findEdit_ = nullptr;
    QLineEdit* replaceEdit_ = nullptr;
    QPushButton* findBtn_ = nullptr;
    QPushButton* replaceBtn_ = nullptr;
    QPushButton* replaceAllBtn_ = nullptr;
};

} // namespace zv::controls
