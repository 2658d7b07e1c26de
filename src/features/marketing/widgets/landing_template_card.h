#pragma once

#include <QAbstractButton>
#include <QImage>

namespace oravela {

// One choice of the create dialog: a preview (the template's own data-address picture, else a tile) over
// its title and caption; the border shows the choice.
class LandingTemplateCard : public QAbstractButton
{
    Q_OBJECT

public:
    LandingTemplateCard(
        QString title, QString caption, bool blank, const QString& thumbnail, QWidget* parent = nullptr);

    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    QString title() const { return m_title; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPreview(QPainter& painter, const QRectF& area) const;

    QString m_title;
    QString m_caption;
    bool m_blank;
    QImage m_thumbnail;
};

// The picture of a "data:<type>;base64,<data>" thumbnail; a null image for anything else (web addresses
// are never fetched) or data that does not decode.
QImage landingThumbnailImage(const QString& thumbnail);

} // namespace oravela
