#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Capture and survey pages the clinic publishes: landing pages (and templates), forms and what patients
// answered in them (export, CSV import, patient link, Google import), NPS surveys.
class MarketingApi final
{
public:
    explicit MarketingApi(HttpClient& http);

    QCoro::Task<JsonList> getLandingPages() const;
    QCoro::Task<QJsonObject> getLandingPage(const QString& pageId) const;
    QCoro::Task<QJsonObject> createLandingPage(const QJsonObject& page) const;
    // Publishing sends only "status".
    QCoro::Task<QJsonObject> updateLandingPage(const QString& pageId, const QJsonObject& page) const;
    QCoro::Task<void> deleteLandingPage(const QString& pageId) const;
    QCoro::Task<JsonList> getLandingPageTemplates() const;
    // A code the web builder trades once, within a minute, for a session of its own: {code, expires_in}.
    QCoro::Task<QJsonObject> createLandingPageBuilderHandoff(const QString& pageId) const;

    QCoro::Task<JsonList> getMarketingForms() const;
    // The form stands under "form".
    QCoro::Task<QJsonObject> getMarketingForm(const QString& formId) const;
    QCoro::Task<QJsonObject> createMarketingForm(const QJsonObject& form) const;
    QCoro::Task<QJsonObject> updateMarketingForm(const QString& formId, const QJsonObject& form) const;
    QCoro::Task<void> deleteMarketingForm(const QString& formId) const;
    QCoro::Task<QJsonObject> importGoogleForm(const QString& url) const;
    QCoro::Task<JsonList> getMarketingFormResponses(const QString& formId) const;
    // JSON: the CSV text under "csv", the count under "total".
    QCoro::Task<QJsonObject> exportMarketingFormResponses(const QString& formId) const;
    QCoro::Task<QJsonObject> importMarketingFormResponsesCsv(
        const QString& formId, const QByteArray& csv, const QString& fileName) const;
    // The linked patient, or nullopt when the answer carries none.
    QCoro::Task<std::optional<QJsonObject>> linkMarketingFormResponsePatient(
        const QString& formId, const QString& responseId, const QString& patientId) const;

    QCoro::Task<JsonList> getNpsSurveys() const;
    QCoro::Task<QJsonObject> getNpsSurvey(const QString& surveyId) const;
    QCoro::Task<QJsonObject> createNpsSurvey(const QJsonObject& survey) const;
    QCoro::Task<QJsonObject> updateNpsSurvey(const QString& surveyId, const QJsonObject& survey) const;
    QCoro::Task<void> deleteNpsSurvey(const QString& surveyId) const;
    QCoro::Task<QJsonObject> getNpsResults(const QString& surveyId) const;
    // The personal link of a patient, or the survey's general link without one.
    QCoro::Task<QJsonObject> getNpsLink(const QString& surveyId, const std::optional<QString>& patientId) const;

private:
    ApiCaller m_api;
};

extern const Provider<MarketingApi> marketingApiProvider;

} // namespace oravela
