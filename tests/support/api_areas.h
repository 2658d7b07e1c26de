#pragma once

namespace oravela {
class ProviderScope;
class AcademyApi;
class AccessMemberApi;
class AccessProfileApi;
class AgendaApi;
class AiSettingsApi;
class AppointmentApi;
class AuthApi;
class AutomationApi;
class ClinicalPhotoApi;
class ConciergeApi;
class CrmApi;
class CrmFunnelApi;
class DashboardApi;
class DocumentApi;
class FileApi;
class FinancialApi;
class FinancialRegisterApi;
class FinancialReportApi;
class FiscalApi;
class InboxApi;
class InsurerSettingsApi;
class IntegrationApi;
class MarketingApi;
class MedicalCertificateApi;
class MedicalRecordApi;
class NetworkApi;
class NotificationApi;
class PatientApi;
class PatientBudgetApi;
class PatientChargeApi;
class PatientContractApi;
class PatientExamApi;
class PatientPaymentSettingsApi;
class PatientRecordApi;
class PaymentAccountApi;
class PrescriptionApi;
class PrintSettingsApi;
class ProcedureCatalogApi;
class ProfileApi;
class PublicApi;
class RoomApi;
class SidebarApi;
class SignatureApi;
class SocialMarketingApi;
class StockApi;
class StockAssistantApi;
class StockRegisterApi;
class SupplierApi;
class TaskApi;
class TeamChatApi;
class TimeClockApi;
class TissApi;
class TranscriptionApi;
class TreatmentPlanApi;
class UnitApi;
class WhatsAppApi;
} // namespace oravela

namespace oravela::tests {

// Every service area of one scope, for tables of calls that span areas. Declares the areas only: a test
// includes the headers of the areas it calls.
class ApiAreas
{
public:
    explicit ApiAreas(ProviderScope& scope);

    AcademyApi& academy() const;
    AccessMemberApi& accessMembers() const;
    AccessProfileApi& accessProfiles() const;
    AgendaApi& agenda() const;
    AiSettingsApi& aiSettings() const;
    AppointmentApi& appointments() const;
    AuthApi& auth() const;
    AutomationApi& automations() const;
    ClinicalPhotoApi& clinicalPhotos() const;
    ConciergeApi& concierge() const;
    CrmApi& crm() const;
    CrmFunnelApi& crmFunnels() const;
    DashboardApi& dashboard() const;
    DocumentApi& documents() const;
    FileApi& files() const;
    FinancialApi& financial() const;
    FinancialRegisterApi& financialRegisters() const;
    FinancialReportApi& financialReports() const;
    FiscalApi& fiscal() const;
    InboxApi& inbox() const;
    InsurerSettingsApi& insurerSettings() const;
    IntegrationApi& integrations() const;
    MarketingApi& marketing() const;
    MedicalCertificateApi& medicalCertificates() const;
    MedicalRecordApi& medicalRecords() const;
    NetworkApi& network() const;
    NotificationApi& notifications() const;
    PatientApi& patients() const;
    PatientBudgetApi& patientBudgets() const;
    PatientChargeApi& patientCharges() const;
    PatientContractApi& patientContracts() const;
    PatientExamApi& patientExams() const;
    PatientPaymentSettingsApi& patientPaymentSettings() const;
    PatientRecordApi& patientRecords() const;
    PaymentAccountApi& paymentAccount() const;
    PrescriptionApi& prescriptions() const;
    PrintSettingsApi& printSettings() const;
    ProcedureCatalogApi& procedureCatalog() const;
    ProfileApi& profile() const;
    PublicApi& publicPages() const;
    RoomApi& rooms() const;
    SidebarApi& sidebar() const;
    SignatureApi& signatures() const;
    SocialMarketingApi& socialMarketing() const;
    StockApi& stock() const;
    StockAssistantApi& stockAssistant() const;
    StockRegisterApi& stockRegisters() const;
    SupplierApi& suppliers() const;
    TaskApi& tasks() const;
    TeamChatApi& teamChat() const;
    TimeClockApi& timeClock() const;
    TissApi& tiss() const;
    TranscriptionApi& transcriptions() const;
    TreatmentPlanApi& treatmentPlans() const;
    UnitApi& units() const;
    WhatsAppApi& whatsApp() const;

private:
    ProviderScope& m_scope;
};

} // namespace oravela::tests
