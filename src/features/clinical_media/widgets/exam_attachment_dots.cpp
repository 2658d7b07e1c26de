/*
 * Builds a row of small icon buttons for a list of files, once, in the constructor, and ends it
 * with a count of the files left over. Each button's click handler keeps its own copy of the
 * file's JSON, so the row does not depend on the list it was built from.
 */
#include "features/clinical_media/widgets/exam_attachment_dots.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/record_attachment_opener.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

namespace {

QString examDotIcon(const QJsonObject& file)
{
    // Lower-cased so that "Image/PNG" counts as an image too; a type that is neither image nor PDF
    // gets the paper clip.
    const QString mime = readText(file, u"mime_type").toLower();
    if (mime.startsWith(u"image/"))
        return QStringLiteral("image");
    return mime == u"application/pdf" ? QStringLiteral("description") : QStringLiteral("attach_file");
}

} // namespace

ExamAttachmentDots::ExamAttachmentDots(const JsonList& files, int maxDots, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("examAttachmentDots"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const QJsonObject& file : files) {
        if (m_dots == maxDots)
            break;
        auto* dot = new AppIconButton(
            AppIconKind::description, readText(file, u"name", QStringLiteral("Arquivo")), this, 14, 26);
        dot->setObjectName(QStringLiteral("examAttachmentDot"));
        dot->setIconName(examDotIcon(file));
        dot->setIconColor(appColors().sage600);
        connect(dot, &AppIconButton::clicked, this, [this, file] { previewRecordAttachment(this, file); });
        row->addWidget(dot);
        ++m_dots;
    }
    // Seven files with maxDots 4 give four dots and "+3"; exactly four files give no label.
    if (files.size() > m_dots) {
        auto* more = new QLabel(QStringLiteral("+%1").arg(files.size() - m_dots), this);
        more->setTextFormat(Qt::PlainText);
        more->setProperty("textRole", QStringLiteral("caption"));
        row->addWidget(more);
    }
    row->addStretch(1);
}

} // namespace oravela

#include "moc_exam_attachment_dots.cpp"
