#pragma once

#include "core/api/api_request.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppImageUploadPicker;
class BusySpinner;

// One image of the clinic's brand: its title, the image box (a file to choose, "Remover imagem" when an
// image shows) and a hint under it. While busy the box takes no clicks and a ring turns over it. A new
// address gives a new box, so the preview of a chosen file gives way to the stored image.
class BrandImageBox : public QWidget
{
    Q_OBJECT

public:
    BrandImageBox(const QString& title, const QString& hint, const QString& placeholder, const QString& accessibleLabel,
        QWidget* parent = nullptr);

    void setUrl(const QString& url);
    const QString& url() const { return m_url; }
    // A chosen file that was not stored gives way to the stored image again.
    void showStored();
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    AppImageUploadPicker* picker() const { return m_picker; }

Q_SIGNALS:
    void imagePicked(const PickedFile& file);
    void imageRemoved();

private:
    void rebuildPicker();

    QString m_placeholder;
    QString m_accessibleLabel;
    QString m_url;
    bool m_busy = false;
    QWidget* m_holder = nullptr;
    QPointer<AppImageUploadPicker> m_picker;
    BusySpinner* m_spinner = nullptr;
};

} // namespace oravela
