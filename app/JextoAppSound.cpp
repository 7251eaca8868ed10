/*
 * Retries on later calls if the device root was not yet set.
 */
#include "app/JextoApp.h"

#include "platform/device/SoundPlayer.h"

device::SoundPlayer* CJextoApp::GetSoundPlayer()
{
    if (!m_soundPlayer && m_root)
        m_soundPlayer = std::make_unique<device::SoundPlayer>(*m_root);
    return m_soundPlayer.get();
}
