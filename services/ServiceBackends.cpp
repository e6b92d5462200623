/*
 * Holds one program-wide slot for each kind of back end, built on the first call that asks for it,
 * so registering does not depend on the order in which source files are initialized. The slots do
 * not own what they point to.
 */
#include "services/ServiceBackends.h"

BackendSlot<IMediationAds>& ServiceBackends::Mediation() {
    static BackendSlot<IMediationAds> slot;
    return slot;
}
BackendSlot<INetworkBanner>& ServiceBackends::NetworkBanner() {
    static BackendSlot<INetworkBanner> slot;
    return slot;
}
BackendSlot<IAppOpenSource>& ServiceBackends::NetworkAppOpen() {
    static BackendSlot<IAppOpenSource> slot;
    return slot;
}
BackendSlot<IAnalyticsSink>& ServiceBackends::Analytics() {
    static BackendSlot<IAnalyticsSink> slot;
    return slot;
}
BackendSlot<IRemoteValueSource>& ServiceBackends::RemoteValues() {
    static BackendSlot<IRemoteValueSource> slot;
    return slot;
}
BackendSlot<INativeDialogs>& ServiceBackends::Dialogs() {
    static BackendSlot<INativeDialogs> slot;
    return slot;
}
// Registering null also drops the owner reference; the back ends themselves are not deleted.
void ServiceBackends::ClearAll() {
    Mediation().Register(nullptr);
    NetworkBanner().Register(nullptr);
    NetworkAppOpen().Register(nullptr);
    Analytics().Register(nullptr);
    RemoteValues().Register(nullptr);
    Dialogs().Register(nullptr);
}
