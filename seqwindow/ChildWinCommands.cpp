// The sequence window's commands: find, navigation, fixing and erasing,
// properties, clipboard, editing, files, lengths and stepping keys, result
// selection, views, BLAST and the kind of oligo the pointer places.
#include "seqwindow/ChildWin.h"

#include "controls/FindDialog.h"
#include "controls/FlEdit.h"
#include "controls/SeqEdit.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/SaveOver.h"
#include "platform/qt/ShellOpener.h"
#include "platform/qt/TempFolder.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/SearchOptions.h"
#include "seqwindow/ChildHost.h"
#include "seqwindow/ChildWinParts.h"
#include "seqwindow/OpenNotices.h"
#include "seqwindow/core/SeqWindowLogic.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace sw = zv::seqwin;
using zv::seqview::PlaceBeacon;
using zv::seqview::PlaceLowerPrimer;
using zv::seqview::PlaceTaqMan;
using zv::seqview::PlaceUpperPrimer;

namespace {

// Each message a DocumentError carries gets its own error box, in order; any other exception gives
// a single box with its what() text.
void ShowDocumentError(const std::exception& e, QWidget* parent)
{
    // The dynamic_cast of the address gives null when `e` is not a DocumentError, and then the
    // fallback after the block runs.
    if (const auto* d = dynamic_cast<const zv::DocumentError*>(&e)) {
        for (const std::string& m : d->Messages())
            zv::showMessage(QString::fromStdString(m), zv::PromptIcon::Error, parent);
        return;
    }
    zv::showMessage(QString::fromStdString(e.what()), zv::PromptIcon::Error, parent);
}

} // namespace

// ---- find ----------------------------------------------------------------------------

void TChildFormSeq::SearchFindSeqExecute()
{
    // Find searches the strands shown on the graph page, so that page comes to the front first.
    ShowPage(0);
    // The dialog is made once and kept; later calls only move, reset and show it. Its Find signal
    // reads the dialog's present text at each press.
    if (!findDialog_) {
        findDialog_ = new zv::controls::TFindDialog(zv::controls::TFindDialog::Mode::Find, this);
        findDialog_->setObjectName(QStringLiteral("FindDialog"));
        findDialog_->setWindowFlag(Qt::Tool);
        connect(findDialog_, &zv::controls::TFindDialog::Find, this,
                [this] { FindDialogFind(findDialog_->FindText()); });
        // However the dialog ends, `finished` runs FindDialogClose and the highlight goes.
        connect(findDialog_, &QDialog::finished, this, &TChildFormSeq::FindDialogClose);
    }
    // Screen position 180 pixels left of the window's horizontal centre and 20 below its top; for
    // a window 600 pixels wide that is x = 120 in window terms.
    const QPoint at = mapToGlobal(QPoint(width() / 2 - 180, 20));
    findDialog_->move(at);
    // Each opening drops an earlier hit or dragged region, so the first Find starts with an empty
    // selection.
    FindDialogClose();
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

// Clears both the window's copy of the selection and the panel's, and marks the shading as no
// longer a search region.
void TChildFormSeq::FindDialogClose()
{
    regionShaded_ = false;
    FSelStart = 0;
    FSelLength = 0;
    graphPanel_->SetSelection(0, 0);
}

void TChildFormSeq::FindDialogFind(const QString& text)
{
    // The highlight may have been dragged out with the pointer meanwhile.
    FSelStart = graphPanel_->SelStart();
    // FindInStrands gets this present selection as its starting point, together with both strands
    // and the text.
    FSelLength = graphPanel_->SelLength();
    const sw::FindResult hit =
        sw::FindInStrands(mol_.Sequence, mol_.Complement, FSelStart, FSelLength, text.toStdString());
    // Focus comes back from the tool dialog to this window before any message box shows.
    setFocus();
    // A miss clears the selection before the information box, so no earlier hit stays highlighted.
    if (!hit.found) {
        FindDialogClose();
        zv::showMessage(QString::fromStdString(sw::NotFoundText(text.toStdString())), zv::PromptIcon::Information,
                        this, QStringLiteral("Information"));
        return;
    }
    // A hit replaces any dragged search region, so the shading now marks the hit.
    regionShaded_ = false;
    FSelStart = hit.selStart;
    FSelLength = hit.selLength;
    graphPanel_->SetSelection(FSelStart, FSelLength);
    // The scroll target comes from the hit's start and length and the visible width (LargeChange).
    ScrollTo(sw::CentredScrollPosition(FSelStart, FSelLength, graphPanel_->LargeChange()));
    RepaintStrip();
}

// ---- navigation ------------------------------------------------------------------------

void TChildFormSeq::ScrollTo(int position)
{
    // Every scroll in this file goes through the graph panel's scroll position.
    graphPanel_->SetScrollPosition(position);
}

void TChildFormSeq::Navigate(int command)
{
    // The command arrives as an int and is cast back to NavCommand; each wrapper below passes one
    // enumerator.
    const auto cmd = static_cast<sw::NavCommand>(command);
    // NavigationShowsGraph decides which commands bring the graph page to the front before
    // scrolling.
    if (sw::NavigationShowsGraph(cmd))
        ShowPage(0);
    // A snapshot of the panel's scroll bar (position, page size, range) is given with the document
    // to NavigationTarget.
    sw::ScrollState s;
    s.position = graphPanel_->ScrollPosition();
    s.largeChange = graphPanel_->LargeChange();
    s.minimum = graphPanel_->ScrollMinimum();
    s.maximum = graphPanel_->ScrollMaximum();
    // When NavigationTarget returns no value, the view stays where it is.
    if (const auto target = sw::NavigationTarget(cmd, s, mol_))
        ScrollTo(*target);
}

void TChildFormSeq::ToTheBeginningExecute() { Navigate(static_cast<int>(sw::NavCommand::ToTheBeginning)); }
void TChildFormSeq::JumpBackwardExecute() { Navigate(static_cast<int>(sw::NavCommand::JumpBackward)); }
void TChildFormSeq::StepBackwardExecute() { Navigate(static_cast<int>(sw::NavCommand::StepBackward)); }
void TChildFormSeq::ToTheMiddleExecute() { Navigate(static_cast<int>(sw::NavCommand::ToTheMiddle)); }
void TChildFormSeq::StepForwardExecute() { Navigate(static_cast<int>(sw::NavCommand::StepForward)); }
void TChildFormSeq::JumpForwardExecute() { Navigate(static_cast<int>(sw::NavCommand::JumpForward)); }
void TChildFormSeq::ToTheEndExecute() { Navigate(static_cast<int>(sw::NavCommand::ToTheEnd)); }
void TChildFormSeq::MoveToUpperPrimerExecute() { Navigate(static_cast<int>(sw::NavCommand::MoveToUpperPrimer)); }
void TChildFormSeq::MoveToLowerPrimerExecute() { Navigate(static_cast<int>(sw::NavCommand::MoveToLowerPrimer)); }
void TChildFormSeq::MoveToTaqManExecute() { Navigate(static_cast<int>(sw::NavCommand::MoveToTaqMan)); }
void TChildFormSeq::MoveToBeaconExecute() { Navigate(static_cast<int>(sw::NavCommand::MoveToBeacon)); }

// ---- fixing, erasing, properties ------------------------------------------------------------

void TChildFormSeq::FixCurrentUpperPrimerExecute()
{
    // Toggles the upper primer's fixed flag and passes its present position, sequence and length
    // back unchanged.
    mol_.SetUpperPrimer(!mol_.UpperFixed, mol_.UpperPos, mol_.UpperPrimer, mol_.UpperLength);
}

void TChildFormSeq::FixCurrentLowerPrimerExecute()
{
    // Toggles the lower primer's fixed flag the same way, with everything else unchanged.
    mol_.SetLowerPrimer(!mol_.LowerFixed, mol_.LowerPos, mol_.LowerPrimer, mol_.LowerLength);
}

void TChildFormSeq::FixCustomPrimerExecute()
{
    TChildFormAdvanced dlg(mol_, this);
    // The dialog is modal, so the action states below are refreshed only after it closes.
    dlg.exec();
    // The group's checked state follows the document, not the click.
    ActionStateUpdateUpdate();
}

void TChildFormSeq::EraseUpperPrimerExecute() { mol_.EraseUpperPrimer(false); }
void TChildFormSeq::EraseLowerPrimerExecute() { mol_.EraseLowerPrimer(false); }
void TChildFormSeq::EraseTaqManExecute() { mol_.EraseTaqMan(); }
void TChildFormSeq::EraseBeaconExecute() { mol_.EraseBeacon(); }

// Both properties commands open the same dialog on its first tab, with the host's printer when
// there is a host and null without one.
void TChildFormSeq::PrimerPropertiesExecute()
{
    TFormPrimerProperties dlg(mol_, this);
    dlg.SetPrinter(host_ ? host_->Printer() : nullptr);
    dlg.SetActiveTab(0);
    dlg.exec();
}

void TChildFormSeq::SequencePropertiesExecute()
{
    TFormPrimerProperties dlg(mol_, this);
    dlg.SetPrinter(host_ ? host_->Printer() : nullptr);
    dlg.SetActiveTab(0);
    dlg.exec();
}

// ---- clipboard -----------------------------------------------------------------------------

void TChildFormSeq::SetClipboard(const std::string& text)
{
    // QString::fromStdString reads the bytes as UTF-8.
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TChildFormSeq::EditCopyUpperPrimerToClipBoardExecute() { SetClipboard(mol_.UpperPrimer); }
// The lower primer is copied from LowerPrimerRev, not LowerPrimer.
void TChildFormSeq::EditCopyLowerPrimerToClipBoardExecute() { SetClipboard(mol_.LowerPrimerRev); }
void TChildFormSeq::EditCopySequenceToClipBoardExecute() { SetClipboard(mol_.Sequence); }
void TChildFormSeq::EditCopyPCRProductToClipBoardExecute() { SetClipboard(sw::PCRProductText(mol_)); }

// ---- editing -----------------------------------------------------------------------------

void TChildFormSeq::EditSequenceExecute()
{
    // The entry window gets this copy by pointer and may change it; after the dialog ends the copy
    // goes back to the host, even when the dialog was cancelled.
    QString workingDir = host_ ? host_->WorkingDir() : QString();
    // The unique_ptr destroys the form when the method returns, on every path; it must not outlive
    // this call, since it holds a pointer to diskFile_.
    auto form = std::make_unique<TInsertSeqForm>(this, &workingDir);
    if (host_)
        form->AddHelpActions({host_->MainAction(QStringLiteral("HelpAction")),
                              host_->MainAction(QStringLiteral("AboutAction"))});
    // The file's name and the sequence's own name, so that a save from the
    // entry window writes the file's header line as the window would.
    form->Mol.ChangeFileName(mol_.FileName);
    form->Mol.ChangeMolName(mol_.MolName);
    form->Mol.Protected = mol_.Protected;  // its Save does not write over such a file either
    // The entry window works with this window's own record of the file's last read or write.
    form->WindowDisk = &diskFile_;
    form->Mol.SetSequence(mol_.Sequence);
    form->SeqEdit->SetText(QString::fromStdString(mol_.Sequence));
    form->Mode = zv::kInsertModeEdit;
    const bool accepted = form->exec() == QDialog::Accepted;
    if (host_ && workingDir != host_->WorkingDir())
        host_->SetWorkingDir(workingDir);
    // A cancelled dialog or an unchanged sequence leaves the document, results and view as they
    // were.
    if (!accepted || form->Mol.Sequence == mol_.Sequence)
        return;
    // The new sequence replaces the one a running search reads and fills
    // results for: that search ends first.
    if (SearchRunning())
        WMSearchCancel();
    // The view moves to position 1 and the cursor to 10 before the new sequence is set.
    ScrollTo(1);
    graphPanel_->SetCursorPos(10);
    // Another sequence loaded or started in the entry window is searched
    // whole; an edit of this one keeps the regions.
    if (form->SequenceReplaced)
        regionLength_ = 0;
    // The sequence comes with the name of its file and its own name.
    mol_.ChangeFileName(form->Mol.FileName);
    mol_.ChangeMolName(form->Mol.MolName);
    mol_.SetSequence(form->Mol.Sequence);
    // Modified true with Stored false means the next Save goes to Save as, since
    // FileSaveSequenceExecute writes in place only a stored document.
    mol_.Modified = true;
    mol_.Stored = false;
    // The result list and the pairs are cleared, because they were found in the old sequence.
    FramePrimerList->BeginSearch();
    FPairList->ClearPairs();
    RefreshResults();
    ActionStateUpdateUpdate();
}

// ---- files ---------------------------------------------------------------------------------

void TChildFormSeq::FileCloseExecute()
{
    // close() sends a close event, so closeEvent decides whether the window really goes.
    close();
}

void TChildFormSeq::FileOpenExecute()
{
    // A reload needs a file name and no running search; otherwise the command does nothing.
    if (mol_.FileName.empty() || SearchRunning())
        return;
    // Reloading would throw away the edits.
    if (mol_.Modified && !mol_.Sequence.empty()) {
        const auto answer = zv::ask(QString::fromStdString(sw::ReloadPromptText(mol_.FileName)),
                                    zv::PromptIcon::Confirmation, zv::PromptButton::Yes | zv::PromptButton::No, this);
        if (answer != zv::PromptButton::Yes)
            return;
    }
    // A copy, so the argument does not alias a member of the document being reloaded.
    const std::string fileName = mol_.FileName;
    try {
        mol_.OpenFromFile(fileName);
    } catch (const std::exception& e) {
        ShowDocumentError(e, this);
    }
    // Nothing was loaded: the flags mark the document as unmodified and stored before close(), and
    // the singleShot(0) defers the close to the event loop.
    if (mol_.Sequence.empty()) {
        // The window goes once this command has returned.
        QTimer::singleShot(0, this, [this] {
            mol_.Modified = false;
            mol_.Stored = true;
            close();
        });
        return;
    }
    // The disk version is taken only after a read that produced a sequence.
    diskFile_.Take(mol_.FileName);
    // Results are refreshed only for the .zvx extension.
    if (zv::FileExtension(mol_.FileName) == ".zvx")
        RefreshResults();
    ActionStateUpdateUpdate();
    // What the file held and the window does not show (records left unread,
    // a project's stored primers that could not be placed) is said.
    sw::ShowOpenMessages(mol_, this);
}

void TChildFormSeq::FileSaveSequenceAsExecute()
{
    const QString workingDir = host_ ? host_->WorkingDir() : QString();
    // The proposed name is built from the working directory, the present file name, the home
    // folder and the process's temporary folder.
    const QString proposed = QString::fromStdString(sw::ProposedSaveName(
        workingDir.toStdString(), mol_.FileName, QDir::homePath().toStdString(),
        zv::processTempFolder().path().toStdString()));
    QString chosen;
    // Without a host there is no dialog, `chosen` stays empty and nothing is saved.
    if (host_)
        chosen = host_->ExecSaveSeqDialog(this, proposed);
    if (chosen.isEmpty())
        return;
    if (host_)
        host_->SetWorkingDir(QFileInfo(chosen).absolutePath());
    SaveDocumentTo(chosen.toStdString());
}

void TChildFormSeq::FileSaveSequenceExecute()
{
    // A file that would lose what it holds when written back (another
    // format, more records) is kept: Save asks for a name instead.
    if (!mol_.FileName.empty() && mol_.Stored && !mol_.Protected) {
        SaveDocumentTo(mol_.FileName);
        return;
    }
    FileSaveSequenceAsExecute();
}

void TChildFormSeq::SaveDocumentTo(const std::string& fileName)
{
    // confirmSaveOver checks diskFile_ against the file on disk; when it returns false the write
    // is skipped, but the action states still refresh.
    if (zv::confirmSaveOver(diskFile_, QString::fromStdString(fileName), this)) {
        try {
            // A project file gets the search settings in the same write.
            mol_.SaveToFile(fileName);
            // diskFile_ takes the new file only when SaveToFile did not throw, so a failed save
            // keeps the old record.
            diskFile_.Take(fileName);
        } catch (const std::exception& e) {
            ShowDocumentError(e, this);
        }
    }
    ActionStateUpdateUpdate();
}

void TChildFormSeq::FilePrintPreviewExecute()
{
    // Preview and print differ only in the last flag; FResultsFileName is passed by address, so
    // the dialog can read or change it.
    TFormPrintPreview preview(this, mol_, &FResultsFileName, false);
    preview.UsePrinter(host_ ? host_->Printer() : nullptr);
    preview.exec();
}

void TChildFormSeq::FilePrintExecute()
{
    TFormPrintPreview preview(this, mol_, &FResultsFileName, true);
    preview.UsePrinter(host_ ? host_->Printer() : nullptr);
    preview.exec();
}

void TChildFormSeq::PSSearchLogExecute()
{
    // The log preview shows the search's log file at a width of 520 and keeps its own height.
    TFormPrintPreview preview(this, FLogFileName, &FResultsFileName, false);
    preview.UsePrinter(host_ ? host_->Printer() : nullptr);
    preview.resize(520, preview.height());
    preview.exec();
}

// ---- lengths ---------------------------------------------------------------------------------

void TChildFormSeq::ChangeUpperPrimerLengthExecute()
{
    TSpinFloatEdit* spin = FrameDimers->SpinUpperLength;
    // The logic decides: PutBack returns the spin to the document's length, Set places the primer
    // at the new position and length with an empty sequence, and any other kind changes nothing.
    const sw::LengthChange c = sw::UpperLengthChange(mol_, static_cast<int>(spin->Value()));
    if (c.kind == sw::LengthChange::Kind::PutBack)
        spin->SetValue(mol_.UpperLength);
    else if (c.kind == sw::LengthChange::Kind::Set)
        mol_.SetUpperPrimer(mol_.UpperFixed, c.pos, "", c.len);
}

void TChildFormSeq::ChangeLowerPrimerLengthExecute()
{
    TSpinFloatEdit* spin = FrameDimers->SpinLowerLength;
    const sw::LengthChange c = sw::LowerLengthChange(mol_, static_cast<int>(spin->Value()));
    if (c.kind == sw::LengthChange::Kind::PutBack)
        spin->SetValue(mol_.LowerLength);
    else if (c.kind == sw::LengthChange::Kind::Set)
        mol_.SetLowerPrimer(mol_.LowerFixed, c.pos, "", c.len);
}

void TChildFormSeq::ChangeTaqManLengthExecute()
{
    TSpinFloatEdit* spin = FrameDimers->SpinTaqManLength;
    // The TaqMan keeps its strand; only the position and length come from the change.
    const sw::LengthChange c = sw::TaqManLengthChange(mol_, static_cast<int>(spin->Value()));
    if (c.kind == sw::LengthChange::Kind::PutBack)
        spin->SetValue(mol_.TaqManLength);
    else if (c.kind == sw::LengthChange::Kind::Set)
        mol_.SetTaqMan(c.pos, c.len, mol_.TaqManStrand);
}

// ---- stepping keys ---------------------------------------------------------------------------


void TChildFormSeq::UpperStepForwardExecute()
{
    // The stepping keys act only while the graph page (index 0) is in front.
    if (PageControl3->currentIndex() != 0)
        return;
    // The view scrolls by one base together with the primer.
    ScrollTo(graphPanel_->ScrollPosition() + 1);
    PlaceUpperPrimer(mol_, mol_.UpperFixed, mol_.UpperPos + 1, "", mol_.UpperLength);
}

void TChildFormSeq::UpperStepBackwardExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    ScrollTo(graphPanel_->ScrollPosition() - 1);
    PlaceUpperPrimer(mol_, mol_.UpperFixed, mol_.UpperPos - 1, "", mol_.UpperLength);
}

void TChildFormSeq::UpperLengthShorterExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    // The position rises as the length falls, so the last base stays: position 100 with length 20
    // covers 100..119, and afterwards 101 with length 19 still ends at 119.
    PlaceUpperPrimer(mol_, mol_.UpperFixed, mol_.UpperPos + 1, "", mol_.UpperLength - 1);
}

void TChildFormSeq::UpperLengthLongerExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    // Longer moves the start back by one: 100 with length 20 becomes 99 with length 21, still
    // ending at 119.
    PlaceUpperPrimer(mol_, mol_.UpperFixed, mol_.UpperPos - 1, "", mol_.UpperLength + 1);
}

void TChildFormSeq::LowerStepForwardExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    ScrollTo(graphPanel_->ScrollPosition() + 1);
    PlaceLowerPrimer(mol_, mol_.LowerFixed, mol_.LowerPos + 1, "", mol_.LowerLength);
}

void TChildFormSeq::LowerStepBackwardExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    ScrollTo(graphPanel_->ScrollPosition() - 1);
    PlaceLowerPrimer(mol_, mol_.LowerFixed, mol_.LowerPos - 1, "", mol_.LowerLength);
}

void TChildFormSeq::LowerLengthLongerExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    // The lower primer keeps its position and changes only its length: 100 with length 20 becomes
    // 100 with length 21.
    PlaceLowerPrimer(mol_, mol_.LowerFixed, mol_.LowerPos, "", mol_.LowerLength + 1);
}

void TChildFormSeq::LowerLengthShorterExecute()
{
    if (PageControl3->currentIndex() != 0)
        return;
    PlaceLowerPrimer(mol_, mol_.LowerFixed, mol_.LowerPos, "", mol_.LowerLength - 1);
}

// ---- result selection ------------------------------------------------------------------------

void TChildFormSeq::FramePrimerListListViewSelectItem(int row, bool selected)
{
    // Selecting and deselecting a row do the same thing.
    Q_UNUSED(selected);
    // The list stays empty while a search runs; its pairs arrive when it ends.
    if (SearchRunning() || row < 0 || row >= FPairList->Count())
        return;
    const TPrimerPairsRecord& r = *FPairList->Items(row);
    // Both primers keep the fixed flags the document already has.
    PlaceUpperPrimer(mol_, mol_.UpperFixed, r.UpperPos, r.UpperSeq.view(), r.UpperLength);
    PlaceLowerPrimer(mol_, mol_.LowerFixed, r.LowerPos, r.LowerSeq.view(), r.LowerLength);
    // The probe is placed only when the record has a probe sequence or a position above 0;
    // otherwise the document's present probe stays.
    if (!r.TaqManSeq.empty() || r.TaqManPos > 0)
        PlaceTaqMan(mol_, r.TaqManPos, r.TaqManLength, r.TaqManStrand);
    if (!r.BeaconProbe.empty() || r.BeaconPos > 0)
        PlaceBeacon(mol_, r.BeaconPos, r.BeaconProbeLength, r.BeaconStrand);
}

// ---- views -----------------------------------------------------------------------------------

void TChildFormSeq::ViewGraphExecute() { ShowPage(0); }
// Page 0 is the graph and page 1 the results; the dimers pages are numbered 0 to 3 for upper,
// lower, TaqMan and beacon.
void TChildFormSeq::ViewPrimerPairsExecute() { ShowPage(1); }
void TChildFormSeq::ViewUpperPrimerDimersExecute() { ShowDimersPage(0); }
void TChildFormSeq::ViewLowerPrimerDimersExecute() { ShowDimersPage(1); }
void TChildFormSeq::ViewTaqManProbeDimersExecute() { ShowDimersPage(2); }
void TChildFormSeq::ViewBeaconDimersExecute() { ShowDimersPage(3); }

void TChildFormSeq::PSParametersExecute()
{
    // The QPointer is null once the options dialog is gone, and then the command does nothing.
    if (!FSearchOptions)
        return;
    FSearchOptions->show();
    FSearchOptions->raise();
    FSearchOptions->activateWindow();
}

// ---- BLAST -----------------------------------------------------------------------------------

void TChildFormSeq::BlastSequence(const QString& sequence)
{
    // The settings file is read again at each request, so a changed setting counts from the next
    // request.
    zv::IniFile ini(zv::appFilePath(QString::fromLatin1(zv::kConfigIniName)).toStdString());
    ini.Load();
    const std::string connStr = sw::BlastConnStr(ini);
    // Only web addresses go to the browser; anything else in the setting
    // opens nothing.
    if (const auto address = sw::BlastAddress(connStr, sequence.toStdString()))
        zv::shellOpener().openAddress(QString::fromStdString(*address));
}

// ---- choose ----------------------------------------------------------------------------------

void TChildFormSeq::ChoosePrimersExecute()
{
    // Each choose command checks its own action, sets the kind the panel places, and refreshes the
    // host's status bar when there is a host.
    Action("ChoosePrimers")->setChecked(true);
    graphPanel_->SetPlaceKind(zv::seqview::TSeqGraphPanel::TPlaceKind::Primers);
    if (host_)
        host_->UpdateStatusBar();
}

void TChildFormSeq::ChooseTaqMansExecute()
{
    Action("ChooseTaqMans")->setChecked(true);
    graphPanel_->SetPlaceKind(zv::seqview::TSeqGraphPanel::TPlaceKind::TaqMans);
    if (host_)
        host_->UpdateStatusBar();
}

void TChildFormSeq::ChooseBeaconsExecute()
{
    Action("ChooseBeacons")->setChecked(true);
    graphPanel_->SetPlaceKind(zv::seqview::TSeqGraphPanel::TPlaceKind::Beacons);
    if (host_)
        host_->UpdateStatusBar();
}
