// The "Retrieve sequence" dialog: fetches one entry of GenBank or EMBL by
// its accession number, shows it, and on Accept saves it in the private
// temporary folder and asks the main window to open it. Found accessions are
// remembered in "history.dat" in the program folder.
//
// The request runs asynchronously: the dialog stays responsive, Stop ends
// the transfer at once.
#pragma once

#include "frame/core/RetrieveCore.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QNetworkReply>

#include <functional>

class QAction;
class QComboBox;
class QNetworkAccessManager;
class QPlainTextEdit;
class QProgressBar;
class QToolBar;
class QToolButton;
class TALStatusBar;

namespace zv {
class TempFolder;
}

namespace zv::frame {

class TRestrieveSeqForm : public QDialog {
    Q_OBJECT

public:
    // `programDir`: the folder of "Config.ini" (the addresses) and of
    // "history.dat", with its trailing separator (empty: this process's
    // program folder). `temp`: where Accept saves (empty: this process's
    // temporary folder).
    explicit TRestrieveSeqForm(QWidget* owner = nullptr, const QString& programDir = {},
                               zv::TempFolder* temp = nullptr);
    ~TRestrieveSeqForm() override;

    // Accept hands the saved file to this (the main window opens it).
    std::function<void(const QString& path)> OpenRequest;

    void TBGoClick();
    void StopActionExecute();
    void CancelActionExecute();
    void AcceptActionExecute();
    void AcceptActionUpdate();
    void CBDataBaseChange();
    void CBAccessionNumChange();

    // State, for the program's own pieces and tests.
    bool Fetching() const { return reply_ != nullptr; }
    bool Found() const { return found_; }
    QString Accession() const { return fAccession_; }
    TFormatKind FormatKind() const { return fFormatKind_; }
    // The address of the last Go (empty when nothing was fetched).
    QUrl LastUrl() const { return lastUrl_; }
    QStringList History() const;

    QToolBar* ToolBarNavigate;
    QAction* AcceptAction;
    QAction* CancelAction;
    QAction* StopAction;
    QAction* GoAction;
    QComboBox* CBDataBase;
    QComboBox* CBAccessionNum;
    QComboBox* CBFormat;
    QPlainTextEdit* MemoHTML;
    TALStatusBar* StatusBar;
    QProgressBar* ProgressBar1;

signals:
    // A Go ended (found, not found, failed or stopped).
    void RetrievalFinished();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormActivate();
    void WorkProgress(qint64 received, qint64 total);
    void ReplyFinished();
    void EndFetch();
    void WriteHistory() const;
    void PlaceProgressBar();
    TRetrievalDatabase Database() const;

    QString programDir_;
    zv::TempFolder* temp_;
    QNetworkAccessManager* http_;
    QPointer<QNetworkReply> reply_;
    bool workBegun_ = false;
    bool stopped_ = false;
    bool activated_ = false;
    bool found_ = false;
    QString fAccession_;
    TFormatKind fFormatKind_ = kFormatFasta;
    TRetrievalDatabase fetchDatabase_ = TRetrievalDatabase::None;
    QUrl lastUrl_;
};

} // namespace zv::frame
