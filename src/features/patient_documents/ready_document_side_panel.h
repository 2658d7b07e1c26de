#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "features/documents/document_variables.h"

#include <QJsonValue>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class BusyButtonIcon;
class BusySpinner;

// What the column beside a finished document is given.
struct ReadyDocumentInputs
{
    QString patientId;
    // The document's id, or the prescription's.
    QString documentId;
    bool isPrescription = false;
    // The viewer's own print and save; empty leaves the box inert.
    std::function<void()> onPrint;
    std::function<void()> onSave;
    // {{titulo_documento}} of the message.
    QString documentTitle;
    // The message's variables; without them the column builds its own from the patient.
    std::optional<VariableValues> variableTokens;
    // Asked at each sending: the print template the document goes with.
    std::function<std::optional<QString>()> resolvePrintTemplateId;
};

// The WhatsApp instance that sends by default: the route of `kind` ("receitas", "prontuario"), then the
// "default" route, when it names one of the instances; else the first instance.
std::optional<QString> preferredInstanceId(const JsonList& instances, const QJsonValue& routes, const QString& kind);

// The column beside a finished PDF: "Imprimir" and "Salvar" (the viewer's own), and a WhatsApp or e-mail
// message to the patient sent from the same dialog. What sending needs is read the first time a send
// section opens (again after a failed read).
class ReadyDocSidePanel : public QWidget
{
    Q_OBJECT

public:
    enum class Section { none, whatsapp, email };

    ReadyDocSidePanel(ReadyDocumentInputs inputs, QWidget* parent = nullptr);

    Section openSection() const { return m_section; }
    void toggle(Section section);
    bool isLoaded() const { return m_loaded; }
    bool isSending() const { return m_sending; }
    AppSelectField* instanceField() const { return m_instance; }
    QLineEdit* emailField() const { return m_email; }
    QPlainTextEdit* messageField() const { return m_message; }
    QPushButton* sendButton() const { return m_send; }
    QLabel* recipientLine() const { return m_recipient; }

private:
    QPushButton* addBox(const QString& label, const QString& icon);
    void buildSection();
    void refresh();
    QCoro::Task<> load();
    QCoro::Task<> send();
    VariableValues messageVariables() const;
    void fillMessage(const QString& text);

    ReadyDocumentInputs m_inputs;
    Section m_section = Section::none;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_sending = false;
    // Typed by the user: a later read keeps it.
    bool m_messageEdited = false;
    bool m_emailEdited = false;
    bool m_fillingMessage = false;
    // A send whose answer was lost, pressed again unchanged, goes under the keys it had.
    WriteAction m_sendWrites;
    QString m_lostSend;
    JsonList m_instances;
    std::optional<QString> m_selectedInstance;
    QString m_patientWhatsapp;
    std::optional<VariableValues> m_builtVariables;
    QVBoxLayout* m_column = nullptr;
    QPushButton* m_whatsappBox = nullptr;
    QPushButton* m_emailBox = nullptr;
    QWidget* m_sectionBox = nullptr;
    BusySpinner* m_loader = nullptr;
    AppSelectField* m_instance = nullptr;
    QLabel* m_from = nullptr;
    QLabel* m_recipient = nullptr;
    QLabel* m_to = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_help = nullptr;
    QPushButton* m_send = nullptr;
    BusyButtonIcon* m_sendBusy = nullptr;
};

} // namespace oravela
