/*
 * Builds and runs the retrieval dialog. The constructor lays out the tool bar, the
 * database/accession/format row, the memo and a status bar whose second panel holds the progress
 * bar, and it wires the actions to their handlers. A Go checks the accession, builds the address
 * from Config.ini and starts one asynchronous GET whose reply is kept in reply_, and Fetching()
 * means only that reply_ is set. WorkProgress feeds the progress bar, ReplyFinished judges the
 * reply and updates the history and the memo, and every Go ends in EndFetch, which drops the
 * reply, restores the controls and emits RetrievalFinished. Accept writes the memo to the
 * temporary folder and hands the path to OpenRequest; done() stops a running fetch and writes the
 * history.
 */
#include "frame/RetrieveSeqForm.h"

#include "controls/ALStatusBar.h"
#include "frame/Settings.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/TempFolder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::frame {

namespace {

// Shown by AcceptActionExecute when the file can't be written or committed.
constexpr char kCreateTempFailed[] = "Couldn't create temporary file! Sequence won't be loaded!";

// Turns CRLF and lone CR into LF, so "a\r\nb\rc" shows as three lines. CRLF is replaced first;
// otherwise each CRLF would become two line breaks.
QString DisplayText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

// The network manager is a child of the dialog, so it is deleted with the dialog.
TRestrieveSeqForm::TRestrieveSeqForm(QWidget* owner, const QString& programDir, zv::TempFolder* temp)
    : QDialog(owner), programDir_(programDir.isEmpty() ? zv::appDir() : programDir),
      temp_(temp ? temp : &zv::processTempFolder()), http_(new QNetworkAccessManager(this))
{
    setWindowTitle(QStringLiteral("Retrieve sequence"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    ToolBarNavigate = new QToolBar(this);
    ToolBarNavigate->setObjectName(QStringLiteral("ToolBarNavigate"));
    ToolBarNavigate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AcceptAction = ToolBarNavigate->addAction(QStringLiteral("&Accept"));
    AcceptAction->setObjectName(QStringLiteral("AcceptAction"));
    CancelAction = ToolBarNavigate->addAction(QStringLiteral("&Cancel"));
    CancelAction->setObjectName(QStringLiteral("CancelAction"));
    StopAction = ToolBarNavigate->addAction(QStringLiteral("&Stop"));
    StopAction->setObjectName(QStringLiteral("StopAction"));
    // A tool bar shows its buttons' captions without their access keys; the
    // actions carry them, so Alt with the underlined letter still works.
    for (QAction* a : {AcceptAction, CancelAction, StopAction})
        a->setShortcut(QKeySequence::mnemonic(a->text()));
    root->addWidget(ToolBarNavigate);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    CBDataBase = new QComboBox(this);
    CBDataBase->setObjectName(QStringLiteral("CBDataBase"));
    CBDataBase->addItems({QStringLiteral("GenBank"), QStringLiteral("EMBL")});
    CBAccessionNum = new QComboBox(this);
    CBAccessionNum->setObjectName(QStringLiteral("CBAccessionNum"));
    CBAccessionNum->setEditable(true);
    // NoInsert keeps typed text out of the list; an accession enters the history only in
    // ReplyFinished, once it was found.
    CBAccessionNum->setInsertPolicy(QComboBox::NoInsert);
    CBAccessionNum->setMinimumWidth(180);
    CBFormat = new QComboBox(this);
    CBFormat->setObjectName(QStringLiteral("CBFormat"));
    CBFormat->addItems({QStringLiteral("FASTA"), QStringLiteral("GenBank")});
    GoAction = new QAction(QStringLiteral("&Go"), this);
    GoAction->setObjectName(QStringLiteral("GoAction"));
    GoAction->setToolTip(QStringLiteral("Go"));
    // Stays disabled until CBAccessionNumChange sees text.
    GoAction->setEnabled(false);
    auto* goButton = new QToolButton(this);
    goButton->setObjectName(QStringLiteral("TBGo"));
    goButton->setDefaultAction(GoAction);
    goButton->setMinimumWidth(50);
    row->addWidget(new QLabel(QStringLiteral("Database"), this));
    row->addWidget(CBDataBase);
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Accession"), this));
    row->addWidget(CBAccessionNum, 1);
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Format"), this));
    row->addWidget(CBFormat);
    row->addWidget(goButton);
    root->addLayout(row);

    MemoHTML = new QPlainTextEdit(this);
    MemoHTML->setObjectName(QStringLiteral("MemoHTML"));
    MemoHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoHTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    MemoHTML->setFont(mono);
    root->addWidget(MemoHTML, 1);

    StatusBar = new TALStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // The first panel carries the status text; the second is where PlaceProgressBar puts
    // ProgressBar1.
    StatusBar->SetPanels({509, 50});
    ProgressBar1 = new QProgressBar(StatusBar);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    root->addWidget(StatusBar);

    connect(AcceptAction, &QAction::triggered, this, &TRestrieveSeqForm::AcceptActionExecute);
    connect(CancelAction, &QAction::triggered, this, &TRestrieveSeqForm::CancelActionExecute);
    connect(StopAction, &QAction::triggered, this, &TRestrieveSeqForm::StopActionExecute);
    connect(GoAction, &QAction::triggered, this, &TRestrieveSeqForm::TBGoClick);
    connect(CBDataBase, &QComboBox::currentIndexChanged, this, &TRestrieveSeqForm::CBDataBaseChange);
    connect(CBAccessionNum, &QComboBox::editTextChanged, this, &TRestrieveSeqForm::CBAccessionNumChange);
    // Return in the editable field starts a Go here; keyPressEvent handles Return for the rest of
    // the dialog.
    connect(CBAccessionNum->lineEdit(), &QLineEdit::returnPressed, this, &TRestrieveSeqForm::TBGoClick);

    resize(660, 642);
    // The accession is what the user types first.
    CBAccessionNum->setFocus();
    // Called here so that the history and the format are loaded before the dialog is first shown.
    FormActivate();
}

// The reply is disconnected before abort(), because abort() emits finished, which would otherwise
// reach ReplyFinished on a dialog that is being destroyed.
TRestrieveSeqForm::~TRestrieveSeqForm()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void TRestrieveSeqForm::FormActivate()
{
    // Runs once per dialog: a return to the dialog keeps the history and the
    // format of the last Go.
    if (activated_)
        return;
    activated_ = true;
    StopAction->setEnabled(false);
    // programDir_ ends with its separator, so plain concatenation gives the file's path.
    const std::string history = programDir_.toStdString() + kHistoryFileName;
    if (zv::FileExists(history)) {
        try {
            CBAccessionNum->clear();
            for (const std::string& item : ParseHistory(zv::ReadTextFile(history)))
                CBAccessionNum->addItem(QString::fromStdString(item));
            // Clears the edit text, which would otherwise show the first history item instead of
            // an empty field.
            CBAccessionNum->setEditText(QString());
        } catch (const std::exception&) {
            // An unreadable history leaves the list empty.
        }
    }
    CBFormat->setCurrentIndex(0);
    fFormatKind_ = kFormatFasta;
    AcceptActionUpdate();
}

QStringList TRestrieveSeqForm::History() const
{
    QStringList items;
    for (int i = 0; i < CBAccessionNum->count(); ++i)
        items << CBAccessionNum->itemText(i);
    return items;
}

// Chooses by the combo's text; any text but these two gives None, and TBGoClick then ends the Go
// at once.
TRetrievalDatabase TRestrieveSeqForm::Database() const
{
    if (CBDataBase->currentText() == QLatin1String("GenBank"))
        return TRetrievalDatabase::GenBank;
    if (CBDataBase->currentText() == QLatin1String("EMBL"))
        return TRetrievalDatabase::EMBL;
    return TRetrievalDatabase::None;
}

void TRestrieveSeqForm::CBAccessionNumChange()
{
    // Go needs text and no running fetch; EndFetch sets it the same way once a fetch is over.
    GoAction->setEnabled(!Fetching() && !CBAccessionNum->currentText().isEmpty());
}

// Index 1 of the format list names the database's own flat-file format. The choice returns to
// FASTA, matching FormatKindFor, which treats every index but 1 as FASTA.
void TRestrieveSeqForm::CBDataBaseChange()
{
    CBFormat->setItemText(1, Database() == TRetrievalDatabase::EMBL ? QStringLiteral("EMBL")
                                                                    : QStringLiteral("GenBank"));
    CBFormat->setCurrentIndex(0);
}

void TRestrieveSeqForm::TBGoClick()
{
    if (Fetching())
        return;
    const QString acc = CBAccessionNum->currentText().trimmed();
    if (acc.isEmpty()) {
        CBAccessionNum->setFocus();
        return;
    }
    // These fields describe the Go that is starting. ReplyFinished and AcceptActionExecute read
    // them later, so later edits of the combos don't change what is judged or saved.
    fAccession_ = acc;
    fetchDatabase_ = Database();
    fFormatKind_ = FormatKindFor(fetchDatabase_, CBFormat->currentIndex());
    found_ = false;
    stopped_ = false;
    // Cleared so that the first progress signal of this reply sets the bar's range again.
    workBegun_ = false;
    MemoHTML->viewport()->setCursor(Qt::WaitCursor);
    MemoHTML->clear();
    StopAction->setEnabled(true);
    GoAction->setEnabled(false);

    const std::string accession = acc.toStdString();
    // Ends with found_ false, so Accept stays disabled.
    if (fetchDatabase_ == TRetrievalDatabase::None) {
        EndFetch();
        return;
    }
    if (!IsValidAccession(accession)) {
        // Not a name any service knows, nor one that may name a file.
        MemoHTML->setPlainText(DisplayText(NotFoundText(accession)));
        // An invalid name is dropped from the list, so WriteHistory can't keep it; the text stays
        // in the field for correction.
        const int i = CBAccessionNum->findText(acc, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            CBAccessionNum->removeItem(i);
        CBAccessionNum->setEditText(acc);
        EndFetch();
        return;
    }

    // Config.ini is read on every Go, so an edited address takes effect without a restart.
    IniFile ini((programDir_ + QString::fromLatin1(zv::kConfigIniName)).toStdString());
    ini.Load();
    const TRetrievalAddresses addresses = LoadRetrievalAddresses(ini);
    const std::string& address = fetchDatabase_ == TRetrievalDatabase::GenBank ? addresses.GenBank : addresses.EMBL;
    lastUrl_ = QUrl(QString::fromStdString(BuildRetrievalUrl(address, accession, FormatWord(fFormatKind_))),
                    QUrl::StrictMode);

    QNetworkRequest request(lastUrl_);
    // Redirects are followed, except from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Zentrovia/%1").arg(QCoreApplication::applicationVersion().isEmpty()
                                                              ? QString::fromLatin1(kDefaultAppVersion)
                                                              : QCoreApplication::applicationVersion()));
    request.setRawHeader("Accept", "text/html, */*");
    StatusBar->SetPanelText(0, QStringLiteral("Connecting to %1.").arg(lastUrl_.host()));
    reply_ = http_->get(request);
    // The QPointer may already be null when this signal comes late, after EndFetch.
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        if (reply_)
            StatusBar->SetPanelText(0, QStringLiteral("Connected."));
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, &TRestrieveSeqForm::WorkProgress);
    connect(reply_, &QNetworkReply::finished, this, &TRestrieveSeqForm::ReplyFinished);
    AcceptActionUpdate();
}

// Example: with the total unknown (-1), the maximum starts at 10000; a received count of 12000
// then raises the maximum to 12000. Every value is clamped to INT_MAX because the bar takes an
// int.
void TRestrieveSeqForm::WorkProgress(qint64 received, qint64 total)
{
    if (!workBegun_) {
        workBegun_ = true;
        ProgressBar1->setValue(0);
        if (total > 0)
            StatusBar->SetPanelText(0, QStringLiteral("Transfering: %1").arg(total));
        ProgressBar1->setMaximum(total > 0 ? static_cast<int>(qMin<qint64>(total, INT_MAX)) : 10000);
    }
    if (received > ProgressBar1->maximum())
        ProgressBar1->setMaximum(static_cast<int>(qMin<qint64>(received, INT_MAX)));
    ProgressBar1->setValue(static_cast<int>(qMin<qint64>(received, INT_MAX)));
    StatusBar->SetPanelText(0, QStringLiteral("%1 bytes.").arg(received));
}

// Reached through the reply's finished signal, including the one that abort() emits for Stop.
void TRestrieveSeqForm::ReplyFinished()
{
    QNetworkReply* reply = reply_.data();
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString error = reply->errorString();
    const bool failed = reply->error() != QNetworkReply::NoError;
    StatusBar->SetPanelText(0, QStringLiteral("Done"));
    ProgressBar1->setValue(0);

    bool showError = false;
    if (stopped_) {
        // Stopped by the user: the memo stays empty.
    } else if (failed && status < 400) {
        // No answer of the service (refused, unreachable, broken off).
        showError = true;
    } else {
        TRetrievalResult result;
        if (failed) {
            result.text = NotFoundText(fAccession_.toStdString());
        } else {
            result = EvaluateReply(fetchDatabase_, fFormatKind_, zv::DecodeText(reply->readAll().toStdString()),
                                   fAccession_.toStdString());
        }
        found_ = result.found;
        // Keeps the history to found accessions: a found one missing from the list is added, and a
        // not-found one present in the list is removed.
        const int i = CBAccessionNum->findText(fAccession_, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found_ && i < 0)
            CBAccessionNum->addItem(fAccession_);
        else if (!found_ && i >= 0)
            CBAccessionNum->removeItem(i);
        CBAccessionNum->setEditText(fAccession_);
        MemoHTML->setPlainText(DisplayText(result.text));
    }
    // EndFetch runs before the message box, so the controls are already reset while the modal box
    // is open.
    EndFetch();
    if (showError)
        zv::showMessage(error, zv::PromptIcon::Error, this);
}

// Called from ReplyFinished, which is a slot of the reply, so the reply is freed with deleteLater
// rather than deleted here.
void TRestrieveSeqForm::EndFetch()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->deleteLater();
        reply_ = nullptr;
    }
    MemoHTML->viewport()->unsetCursor();
    StopAction->setEnabled(false);
    GoAction->setEnabled(!CBAccessionNum->currentText().isEmpty());
    QTextCursor c = MemoHTML->textCursor();
    // Moves the cursor to the start so the memo shows the top of the entry.
    c.movePosition(QTextCursor::Start);
    MemoHTML->setTextCursor(c);
    MemoHTML->setFocus();
    AcceptActionUpdate();
    emit RetrievalFinished();
}

// abort() makes ReplyFinished run with stopped_ set; that leaves the memo empty and calls
// EndFetch, which clears reply_. The second check calls EndFetch only if reply_ is still set after
// that.
void TRestrieveSeqForm::StopActionExecute()
{
    if (!reply_)
        return;
    stopped_ = true;
    reply_->abort();  // finishes the reply at once
    if (reply_)
        EndFetch();
    StopAction->setEnabled(false);
    MemoHTML->viewport()->unsetCursor();
}

void TRestrieveSeqForm::AcceptActionUpdate()
{
    StopAction->setEnabled(Fetching());
    // Only what the last Go found can be saved and opened.
    AcceptAction->setEnabled(found_ && !Fetching());
}

void TRestrieveSeqForm::CancelActionExecute()
{
    if (Fetching())
        StopActionExecute();
    reject();
}

// The name is the accession plus the format's extension; for example, "X1" in GenBank format is
// saved as "X1.gb". QSaveFile writes to a temporary file and only commit() replaces the target, so
// a failed write leaves no partial file.
void TRestrieveSeqForm::AcceptActionExecute()
{
    if (!found_ || Fetching())
        return;
    const QString name = fAccession_ + QString::fromLatin1(FormatExtension(fFormatKind_));
    const QString path = temp_->filePath(name);
    bool written = false;
    if (!path.isEmpty()) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            QString text = MemoHTML->toPlainText();
            // Adds a final line break when the memo text doesn't end with one.
            if (!text.endsWith(QLatin1Char('\n')))
                text += QLatin1Char('\n');
            file.write(text.toUtf8());
            written = file.commit();
        }
    }
    if (!written) {
        zv::showMessage(QString::fromLatin1(kCreateTempFailed), zv::PromptIcon::Error, this);
        return;
    }
    // Closing comes first, so done() writes the history before the main window opens the file.
    accept();
    if (OpenRequest)
        OpenRequest(path);
}

// HistoryText drops any invalid item, so only valid names reach the file.
void TRestrieveSeqForm::WriteHistory() const
{
    std::vector<std::string> items;
    for (const QString& item : History())
        items.push_back(item.toStdString());
    try {
        zv::WriteFileAtomic(programDir_.toStdString() + kHistoryFileName, HistoryText(items));
    } catch (const std::exception&) {
        // The history is a convenience; a failed write is not reported.
    }
}

// Every way of closing (Accept, Cancel, Escape, the window's close button) goes through done(), so
// a fetch is always stopped and the history always written.
void TRestrieveSeqForm::done(int result)
{
    if (Fetching())
        StopActionExecute();
    WriteHistory();
    QDialog::done(result);
}

void TRestrieveSeqForm::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Centres the dialog on its owner's frame.
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    QDialog::showEvent(event);
    // Runs after the base showEvent, once the status bar has a layout and its panel rectangle is
    // known.
    PlaceProgressBar();
}

void TRestrieveSeqForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceProgressBar();
}

void TRestrieveSeqForm::PlaceProgressBar()
{
    const QRect r = StatusBar->PanelRect(1);
    // The rectangle is empty before layout; the bar then keeps its place until the next call.
    if (!r.isEmpty())
        ProgressBar1->setGeometry(r.adjusted(1, 2, -1, -2));
}

void TRestrieveSeqForm::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter anywhere in the dialog starts a Go instead of pressing a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        TBGoClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through Cancel, so a running fetch is stopped before the dialog rejects.
        CancelActionExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zv::frame
