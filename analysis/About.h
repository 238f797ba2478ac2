// The about box of the analysis program: name, version (from Config.ini),
// the terms-of-use line with a link to the licence document, the copyright
// line and a link to the program's web site.
#pragma once

#include <QDialog>
#include <QLabel>

namespace zv::analysis {

inline constexpr char kLicenseFileName[] = "License.rtf";
inline constexpr char kWebSite[] = "https://example.org/brellicor";
inline constexpr char kCopyright[] = "Copyright \u00A9 2026 the Brellicor developers. All rights reserved.";

// A label that acts as a link: blue, underlined, hand cursor.
class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The licence document in the program folder (the folder of Config.ini),
// else beside the program, else in the installed data folder; empty when
// none exists.
QString LicenseFilePath();

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);

    QLabel* LabelVersion() const { return labelVersion_; }
    TLinkLabel* LicenseLink() const { return licenseLink_; }
    TLinkLabel* WebLink() const { return webLink_; }

    void Label10Click();  // the licence link
    void Label5Click();   // the web link

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* labelVersion_ = nullptr;
    TLinkLabel* licenseLink_ = nullptr;
    TLinkLabel* webLink_ = nullptr;
};

} // namespace zv::analysis
