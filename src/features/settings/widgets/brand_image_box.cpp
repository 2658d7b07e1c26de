/*
 * Shows a brand image in an upload box that is replaced, rather than updated, whenever the stored
 * image must be shown afresh. setUrl and showStored both lead to rebuildPicker, which makes the
 * new box from the current address and busy state and connects its signals again. The owner reacts
 * to imagePicked and imageRemoved and switches the busy state around its request.
 */
#include "features/settings/widgets/brand_image_box.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

BrandImageBox::BrandImageBox(const QString& title, const QString& hint, const QString& placeholder,
    const QString& accessibleLabel, QWidget* parent)
    : QWidget(parent)
    , m_placeholder(placeholder)
    , m_accessibleLabel(accessibleLabel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new QLabel(title, this);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    m_holder = new QWidget(this);
    // The ring sits in the same cell as the box, over it.
    auto* stack = new QGridLayout(m_holder);
    stack->setContentsMargins(0, 0, 0, 0);
    m_spinner = new BusySpinner(28, currentAccent().primary, m_holder);
    m_spinner->hide();
    stack->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    column->addWidget(m_holder);
    auto* note = new QLabel(hint, this);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(note);
    rebuildPicker();
}

void BrandImageBox::setUrl(const QString& url)
{
    // The same address keeps the current box and any preview in it; showStored is the way to force
    // a new one.
    if (url == m_url && m_picker)
        return;
    m_url = url;
    rebuildPicker();
}

void BrandImageBox::showStored() { rebuildPicker(); }

void BrandImageBox::rebuildPicker()
{
    // Later: the old box may be the one whose choice is being answered.
    if (m_picker) {
        // deleteLater acts once control is back in the event loop, so the old box is hidden now to
        // keep it from showing in the same grid cell as the new one.
        m_picker->hide();
        m_picker->deleteLater();
    }
    ImageUploadSettings settings;
    settings.storedUrl = m_url;
    settings.placeholder = m_placeholder;
    settings.accessibleLabel = m_accessibleLabel;
    m_picker = new AppImageUploadPicker(settings, m_holder);
    // A rebuild can happen while a request is still marked busy, as when showStored runs before
    // setBusy(false); the new box must then start disabled too.
    m_picker->setEnabled(!m_busy);
    static_cast<QGridLayout*>(m_holder->layout())->addWidget(m_picker, 0, 0);
    // A newly created child lies above its older siblings and would cover the ring.
    m_spinner->raise();
    connect(m_picker, &AppImageUploadPicker::imageSelected, this, [this](const std::optional<PickedFile>& file) {
        // The signal can carry no file; that case is dropped, so imagePicked always has one.
        if (file)
            Q_EMIT imagePicked(*file);
    });
    connect(m_picker, &AppImageUploadPicker::imageRemoved, this, &BrandImageBox::imageRemoved);
}

void BrandImageBox::setBusy(bool busy)
{
    m_busy = busy;
    m_picker->setEnabled(!busy);
    m_spinner->setVisible(busy);
    m_spinner->raise();
}

} // namespace oravela

#include "moc_brand_image_box.cpp"
