/*
 * Shows a patient's photo clipped to a circle, or a letter when there is none to show. Setting a
 * patient asks the shared image cache for the photo and, if it is not there yet, requests it; the
 * cache's signal later brings the answer to imageReady. The image itself is looked up in the cache
 * at each paint, and the widget keeps only the address, a failed flag and the picture to show
 * meanwhile. Tooltip, focus and cursor follow from the same state, so they are refreshed whenever
 * it changes.
 */
#include "core/widgets/data/patient_avatar.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/patient_photo_dialog.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace oravela {

PatientAvatar::PatientAvatar(
    const QString& name, const QString& photoUrl, int radius, bool enlargeOnTap, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_enlargeOnTap(enlargeOnTap)
{
    setObjectName(QStringLiteral("patientAvatar"));
    setFixedSize(2 * radius, 2 * radius);
    // Connected before setPatient runs, as that call may send the request this signal answers. The
    // signal carries the address, and imageReady drops those of other avatars.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, &PatientAvatar::imageReady);
    setPatient(name, photoUrl);
}

PatientAvatar* PatientAvatar::fromMap(const QJsonObject& patient, int radius, bool enlargeOnTap, QWidget* parent)
{
    // A missing or non-string value reads as an empty string and so falls back to `name`; with
    // neither, the avatar shows "?".
    QString name = patient.value(u"full_name").toString();
    if (name.isEmpty())
        name = patient.value(u"name").toString();
    return new PatientAvatar(name, patient.value(u"photo_url").toString(), radius, enlargeOnTap, parent);
}

void PatientAvatar::setPatient(const QString& name, const QString& photoUrl)
{
    m_name = name;
    const QString trimmed = photoUrl.trimmed();
    const QUrl photo = trimmed.isEmpty() ? QUrl() : QUrl(trimmed);
    // With the same address nothing is requested again, and a photo that failed stays failed.
    if (photo != m_photo) {
        // Taken before m_photo changes, because loadedPhoto looks up the current address. If that
        // one never finished loading, the picture held from before it is carried on.
        const QImage shown = loadedPhoto().value_or(m_previous);
        m_previous = QImage();
        m_photo = photo;
        m_photoFailed = false;
        // Without an address or a cache neither branch below runs, and with m_previous already
        // cleared the letter shows.
        NetworkImageCache* cache = m_photo.isEmpty() ? nullptr : currentImageCache();
        const std::optional<QImage> known = cache ? cache->imageFor(m_photo) : std::nullopt;
        if (known) {
            // Failed lately: the letter at once, as no answer is coming.
            m_photoFailed = known->isNull();
        } else if (cache) {
            // Held before the request goes out, since imageReady clears it when the answer comes.
            m_previous = shown;
            cache->request(m_photo);
        }
    }
    updateAffordance();
    update();
}

// A cached null image marks a failed load and is turned into no value here, so callers can draw
// whatever they get without checking it.
std::optional<QImage> PatientAvatar::loadedPhoto() const
{
    const NetworkImageCache* cache = m_photo.isEmpty() || m_photoFailed ? nullptr : currentImageCache();
    std::optional<QImage> image = cache ? cache->imageFor(m_photo) : std::nullopt;
    if (image && image->isNull())
        return std::nullopt;
    return image;
}

PatientAvatar::Source PatientAvatar::source() const { return loadedPhoto() ? Source::photo : Source::letter; }

QString PatientAvatar::letter() const
{
    const QString trimmed = m_name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

bool PatientAvatar::offersEnlarge() const { return m_enlargeOnTap && source() == Source::photo; }

QSize PatientAvatar::sizeHint() const { return { 2 * m_radius, 2 * m_radius }; }

void PatientAvatar::imageReady(const QUrl& url)
{
    if (url != m_photo)
        return;
    const NetworkImageCache* cache = currentImageCache();
    // No cache, no entry and a null image all count as failure.
    const std::optional<QImage> image = cache ? cache->imageFor(url) : std::nullopt;
    // A failed photo stays failed until the address changes: the letter takes over without retrying.
    m_photoFailed = !image || image->isNull();
    m_previous = QImage();
    updateAffordance();
    update();
}

// Has to run after each change of the address or of the failed flag, because offersEnlarge depends
// on both.
void PatientAvatar::updateAffordance()
{
    const bool enlarge = offersEnlarge();
    setToolTip(enlarge ? QStringLiteral("Ver foto ampliada") : QString());
    // Only a photo that can be enlarged is a stop of the Tab chain.
    setFocusPolicy(enlarge ? Qt::StrongFocus : Qt::NoFocus);
    // A magnifier rather than a hand: the click enlarges, it does not navigate.
    if (enlarge)
        setCursor(QCursor(iconPixmap(u"zoom_in", palette().color(QPalette::WindowText), 24), 10, 10));
    else
        unsetCursor();
}

void PatientAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, 2 * m_radius, 2 * m_radius);
    if (const std::optional<QImage> photo = loadedPhoto()) {
        paintPhoto(painter, *photo);
        if (m_enlargeOnTap)
            paintFocusRing(painter, *this, circle, m_radius, currentAccent().focus);
        return;
    }
    // While a new address loads the old photo stays, so a list being refreshed does not blink to letters.
    if (!m_photo.isEmpty() && !m_photoFailed && !m_previous.isNull()) {
        paintPhoto(painter, m_previous);
        return;
    }
    // A first load with no earlier picture to hold also ends here, so the letter shows until the
    // photo arrives.
    const AppColorsExt& colors = appColors();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.sage100);
    painter.drawEllipse(circle);
    QFont font = painter.font();
    // A radius of 24 gives 21 pixels, the fraction dropped; a radius of 5 would give 4 and is
    // raised to 8.
    font.setPixelSize(std::max(8, int(m_radius * 0.9)));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(colors.sage800);
    painter.drawText(circle, Qt::AlignCenter, letter());
}

void PatientAvatar::paintPhoto(QPainter& painter, const QImage& photo) const
{
    const QRectF circle(0, 0, 2 * m_radius, 2 * m_radius);
    painter.save();
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    // Scaled to device pixels so the photo stays sharp on dense screens: a radius of 20 at a ratio
    // of 1.5 makes 60 by 60.
    const QSize pixels = (circle.size() * devicePixelRatioF()).toSize();
    const QImage scaled = photo.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The middle of the scaled photo. One of 120 by 80 that must cover 60 by 60 becomes 90 by 60,
    // and 15 pixels are cut from each side.
    const QRectF cropped((scaled.width() - pixels.width()) / 2.0, (scaled.height() - pixels.height()) / 2.0,
        pixels.width(), pixels.height());
    painter.drawImage(circle, scaled, cropped);
    painter.restore();
}

void PatientAvatar::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that got the press also gets the release, even outside its bounds, so letting go
    // elsewhere cancels the click.
    if (event->button() != Qt::LeftButton || !offersEnlarge() || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    showPatientPhotoDialog(this, m_photo);
}

void PatientAvatar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad carries KeypadModifier, which must not count as a held modifier.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!offersEnlarge() || !plain || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)) {
        QWidget::keyPressEvent(event);
        return;
    }
    showPatientPhotoDialog(this, m_photo);
}

} // namespace oravela

#include "moc_patient_avatar.cpp"
