#include "ui/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QString>
#include <array>
#include <optional>

namespace tarnel::ui {

namespace {

constexpr std::array kSizes = {32, 48, 64, 128, 256};

// The pictures are decoded when something first draws the icon rather than at start-up: a
// window system that shows no icon never pays for it, and one that does sees the same images.
class ProgramIconEngine : public QIconEngine {
  public:
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("TarnelProgramIcon"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (decoded_ || mode != QIcon::Normal || state != QIcon::Off) {
            return Decoded().availableSizes(mode, state);
        }
        QList<QSize> sizes;
        for (int size : kSizes) {
            sizes.append(QSize(size, size));
        }
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Decoded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Decoded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Decoded().pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

  private:
    const QIcon& Decoded() {
        if (!decoded_) {
            decoded_.emplace();
            for (int size : kSizes) {
                decoded_->addFile(QStringLiteral(":/tarnel/icon%1.png").arg(size),
                                  QSize(size, size));
            }
        }
        return *decoded_;
    }

    std::optional<QIcon> decoded_;
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace tarnel::ui
