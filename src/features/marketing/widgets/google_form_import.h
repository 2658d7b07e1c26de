#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog that asks for the Google Forms link; the answer is the link's text.
inline const QString googleFormLinkDialogKey = QStringLiteral("marketing_google_form_link");

// Asks for a Google Forms share link and has the service read that form: the name, description and
// questions to fill the builder with (as a template is applied), or none when the user cancelled, gave no
// link or the import failed (its notice already shown). The client judges nothing of the link.
QCoro::Task<std::optional<QJsonObject>> importGoogleForm(QWidget* context);

} // namespace oravela
