#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace oravela {

class AppColorPickerField;
class AppSegmentedBar;
class AppImageUploadPicker;
class GroupIconChoice;
struct PickedFile;

// The group dialogs' picture chooser: one of the sixteen icons on a colour, or an image uploaded at once.
// It reports the avatar as the entries a create or update request takes ("stored_file_id", "avatar_icon",
// "avatar_color"), right after it is first shown and after every change; image mode with nothing uploaded
// here reports no entries (the picture stays as it was).
class GroupAvatarEditor : public QWidget
{
    Q_OBJECT

public:
    GroupAvatarEditor(std::optional<QString> avatarUrl, std::optional<QString> avatarIcon,
        std::optional<QString> avatarColor, QWidget* parent = nullptr);

    QJsonObject avatar() const;
    bool isImageMode() const { return m_imageMode; }
    bool isUploading() const { return m_uploading; }
    AppImageUploadPicker* picker() const { return m_picker; }
    AppColorPickerField* colorField() const { return m_color; }
    void chooseMode(bool image);
    void chooseIcon(const QString& key);

    static constexpr const char* defaultColor = "#6366F1";

Q_SIGNALS:
    void changed(const QJsonObject& avatar);
    // An image being uploaded is not yet in what `avatar` reports: the dialogs wait for it.
    void uploadingChanged(bool uploading);

private:
    void redraw();
    void report();
    void receiveImage(const std::optional<PickedFile>& file);
    void setUploading(bool uploading);

    bool m_imageMode;
    QString m_icon;
    QString m_colorText;
    std::optional<QString> m_storedFileId;
    bool m_uploading = false;
    // Counts the images picked or removed: only the answer of the latest upload is taken.
    int m_imageTurn = 0;
    AppSegmentedBar* m_modes;
    QStackedLayout* m_pages;
    QList<GroupIconChoice*> m_choices;
    AppColorPickerField* m_color;
    AppImageUploadPicker* m_picker;
    QWidget* m_sending;
};

} // namespace oravela
