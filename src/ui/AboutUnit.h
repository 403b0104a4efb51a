#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TAboutBox;
}

namespace tarnel::ui {

// The maker's web page and mailbox, fixed when the build is configured.
extern const char kHomepageUrl[];
extern const char kContactEmail[];

// What the About box reaches outside itself. An empty function means the real one: the
// program's own file version, and the system's handler for a URL. Tests put in their own.
struct AboutBoxSeams {
    std::function<std::string()> readFileVersion;
    std::function<void(const QUrl&)> openUrl;
};

// The About box: program icon, name, file version, copyright, comment, and the two links. Made
// once, when first asked for, and shown again each time with the same contents.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent = nullptr, AboutBoxSeams seams = {});
    ~TAboutBox() override;

  private:
    void FormCreate();
    void UrlLabelClick();
    void EmailLabelDblClick();

    std::unique_ptr<Ui::TAboutBox> ui_;
    AboutBoxSeams seams_;
};

}  // namespace tarnel::ui
