#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSelectField;

// A chosen form's personal link and, when it came, the full form for the preview.
struct SendFormLink
{
    std::optional<QJsonObject> link;
    std::optional<QJsonObject> form;
};

// Sends one published form to one patient by hand: a personal link with a preview of the questions, then
// print, open, copy or hand over to the WhatsApp page. Closes with true after a copied link, false on
// "Cancelar", nothing otherwise.
class SendFormDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("sendForm");

    SendFormDialog(QWidget* context, QString patientId, std::optional<QString> formId);

    static QCoro::Task<std::optional<bool>> show(QWidget* context, QString patientId, QString formId);

    bool loading() const { return !m_forms.hasValue() && m_forms.status() != LoadStatus::failed; }
    bool generating() const { return m_link.isLoading(); }
    // The link of the form chosen last, once it came.
    std::optional<QJsonObject> link() const;

    void generateLink(const QString& formId);

private:
    QWidget* buildContent();
    void loadForms();
    void manageForms();
    void redraw();
    void redrawPreview();
    JsonList publishedForms() const;
    std::optional<QJsonObject> selectedForm() const;
    QString url() const;
    void printForm();
    void openForm();
    void copyLink();
    void openWhatsapp();
    void askNumberThenWhatsapp();
    QCoro::Task<> registerDelivery(QString channel);
    void goToWhatsapp(const QString& patientId, const QString& phone);
    // Starts one delivery unless another is on its way; false when one is.
    bool beginDelivery();
    void endDelivery();

    QString m_patientId;
    LoadState<JsonList> m_forms;
    std::optional<QString> m_selectedId;
    LoadState<SendFormLink> m_link;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_loadErrorLabel = nullptr;
    AppSelectField* m_selector = nullptr;
    QLabel* m_noForms = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_whatsapp = nullptr;
    QWidget* m_preview = nullptr;
    // Below the wide width the preview stands under the selector and the four ways sit among the actions.
    bool m_wide = true;
    // A delivery being reported (or the typed phone being saved): the ways take no second click meanwhile.
    bool m_delivering = false;
};

} // namespace oravela
