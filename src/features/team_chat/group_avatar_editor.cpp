#include "features/team_chat/group_avatar_editor.h"

#include "core/api/api_request.h"
#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/color_text.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/team_chat/widgets/group_icon_choice.h"
#include "features/team_chat/widgets/team_chat_group_avatar.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The picked image as a JPEG, so the type the upload names is the type it holds.
std::optional<PickedFile> groupAvatarJpeg(const PickedFile& file)
{
    const QImage image = QImage::fromData(file.bytes);
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 90))
        return std::nullopt;
    const QString base = QFileInfo(file.fileName).completeBaseName();
    return PickedFile { bytes, (base.isEmpty() ? QStringLiteral("grupo") : base) + QStringLiteral(".jpg") };
}

} // namespace

GroupAvatarEditor::GroupAvatarEditor(std::optional<QString> avatarUrl, std::optional<QString> avatarIcon,
    std::optional<QString> avatarColor, QWidget* parent)
    : QWidget(parent)
    , m_imageMode(!avatarUrl.value_or(QString()).isEmpty())
    , m_icon(avatarIcon.value_or(QStringLiteral("group")))
    , m_colorText(avatarColor.value_or(QString()).isEmpty() ? QString::fromLatin1(defaultColor) : *avatarColor)
    , m_modes(new AppSegmentedBar({}, this))
{
    setObjectName(QStringLiteral("groupAvatarEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_modes);
    auto* pages = new QWidget(this);
    m_pages = new QStackedLayout(pages);
    column->addWidget(pages);

    auto* iconPage = new QWidget(pages);
    auto* iconColumn = new QVBoxLayout(iconPage);
    iconColumn->setContentsMargins(0, 0, 0, 0);
    iconColumn->setSpacing(12);
    auto* grid = new QWidget(iconPage);
    auto* flow = new FlowLayout(grid, 8, 8);
    for (const GroupAvatarIcon& icon : groupAvatarIcons()) {
        auto* choice = new GroupIconChoice(icon.key, icon.iconName, grid);
        flow->addWidget(choice);
        connect(choice, &QAbstractButton::clicked, this, [this, key = icon.key] { chooseIcon(key); });
        m_choices.append(choice);
    }
    iconColumn->addWidget(grid);
    m_color = new AppColorPickerField(QStringLiteral("Cor"), m_colorText, iconPage);
    connect(m_color, &AppColorPickerField::colorChanged, this, [this](const QString& color) {
        m_colorText = color;
        redraw();
        report();
    });
    iconColumn->addWidget(m_color);
    m_pages->addWidget(iconPage);

    auto* imagePage = new QWidget(pages);
    auto* imageColumn = new QVBoxLayout(imagePage);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    m_picker = new AppImageUploadPicker(ImageUploadSettings { .storedUrl = avatarUrl.value_or(QString()),
                                            .callerFile = std::nullopt,
                                            .placeholder = QStringLiteral("Enviar imagem do grupo"),
                                            .accessibleLabel = QStringLiteral("Imagem. Toque para alterar."),
                                            .height = 120,
                                            .storedRemovable = true },
        imagePage);
    connect(m_picker, &AppImageUploadPicker::imageSelected, this, &GroupAvatarEditor::receiveImage);
    imageColumn->addWidget(m_picker);
    imageColumn->setSpacing(8);
    m_sending = new QWidget(imagePage);
    m_sending->setObjectName(QStringLiteral("groupAvatarSending"));
    auto* sendingRow = new QHBoxLayout(m_sending);
    sendingRow->setContentsMargins(0, 0, 0, 0);
    sendingRow->setSpacing(8);
    sendingRow->addWidget(new BusySpinner(16, appColors().sage600, m_sending));
    sendingRow->addWidget(new QLabel(QStringLiteral("Enviando…"), m_sending));
    sendingRow->addStretch(1);
    m_sending->hide();
    imageColumn->addWidget(m_sending);
    m_pages->addWidget(imagePage);

    redraw();
    afterNextFrame(this, [this] { report(); });
}

void GroupAvatarEditor::chooseMode(bool image)
{
    m_imageMode = image;
    redraw();
    report();
}

void GroupAvatarEditor::chooseIcon(const QString& key)
{
    m_icon = key;
    redraw();
    report();
}

void GroupAvatarEditor::redraw()
{
    m_modes->setItems(
        { { QStringLiteral("Ícone e cor"), !m_imageMode, [this] { chooseMode(false); }, AppIconKind::palette },
            { QStringLiteral("Imagem"), m_imageMode, [this] { chooseMode(true); }, AppIconKind::image } });
    m_pages->setCurrentIndex(m_imageMode ? 1 : 0);
    const QColor fill = parseHexColor(m_colorText);
    for (GroupIconChoice* choice : std::as_const(m_choices))
        choice->setLook(fill, choice->key() == m_icon);
    m_sending->setVisible(m_uploading);
}

QJsonObject GroupAvatarEditor::avatar() const
{
    if (!m_imageMode)
        return QJsonObject { { "stored_file_id", QJsonValue::Null }, { "avatar_icon", m_icon },
            { "avatar_color", m_colorText } };
    if (!m_storedFileId)
        return {};
    return QJsonObject { { "stored_file_id", *m_storedFileId }, { "avatar_icon", QJsonValue::Null },
        { "avatar_color", QJsonValue::Null } };
}

void GroupAvatarEditor::report() { Q_EMIT changed(avatar()); }

void GroupAvatarEditor::setUploading(bool uploading)
{
    m_uploading = uploading;
    redraw();
    Q_EMIT uploadingChanged(uploading);
}

void GroupAvatarEditor::receiveImage(const std::optional<PickedFile>& file)
{
    if (!file) {
        ++m_imageTurn;
        m_storedFileId.reset();
        setUploading(false);
        report();
        return;
    }
    const std::optional<PickedFile> jpeg = groupAvatarJpeg(*file);
    if (!jpeg) {
        AppNotice::info(this, QStringLiteral("Erro ao enviar imagem: a imagem não pôde ser lida."));
        return;
    }
    const int turn = ++m_imageTurn;
    setUploading(true);
    whileAlive(
        this,
        readProvider(fileApiProvider)
            .uploadStoredFileViaApi(
                jpeg->bytes, jpeg->fileName, QStringLiteral("image/jpeg"), QStringLiteral("team_chat_avatar")),
        [this, turn](QString storedFileId) {
            if (turn != m_imageTurn)
                return;
            m_storedFileId = storedFileId;
            report();
            setUploading(false);
        },
        [this, turn](std::exception_ptr error) {
            if (turn != m_imageTurn)
                return;
            setUploading(false);
            const QString notice = errorNotice(QStringLiteral("Erro ao enviar imagem"), error);
            AppNotice::info(this, notice);
        });
}

} // namespace oravela
#include "moc_group_avatar_editor.cpp"
