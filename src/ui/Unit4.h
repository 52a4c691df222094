#pragma once
// TForm4, the winning-number details window: at each showing it draws the
// prize descriptions of the set named by TousenName, read afresh from its
// file, onto its own image and fits its height to the drawing.
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMargins>
#include <string>

#include <string>
#include <vector>

#include "platform_services.h"

class QLabel;
class QPushButton;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // The set to draw at the next showing: TousenName for the caption, and
    // its file name's bytes (without ".dat") for the file.
    void setTousenName(const QString& name, const std::string& fileName)
    {
        tousenName_ = name;
        tousenFile_ = fileName;
    }
    void setTousenName(const QString& name) { setTousenName(name, QFile::encodeName(name).toStdString()); }

    // Controls, named as in the window's layout (objectName = member name).
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;

    // Image1's drawing surface: 289 × 1000 in layout pixels, at the window's
    // device pixel ratio; created at the first showing.
    const QImage& surface() const { return surface_; }
    // Heights from the last drawing: the image's, and the window's with its
    // frame and title bar (the image's + 75, and what a style's taller close
    // button needs).
    int imageHeight() const { return imageHeight_; }
    int outerHeight() const { return outerHeight_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void fitOuterHeight();

    std::vector<std::string> setFolders_;
    QString tousenName_;
    std::string tousenFile_;
    QImage surface_;
    QMargins knownFrame_;  // the last frame the platform reported
    int imageHeight_ = 0;
    int outerHeight_ = 0;
    int extraHeight_ = 0;  // the close button's growth under the style
    bool placed_ = false;
};
