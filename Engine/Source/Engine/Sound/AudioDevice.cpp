/*
 * Holds the process's main audio device and the listener arithmetic that devices share. A caller
 * makes a device with Create and hands it to SetMainDevice, after which GetMainDevice returns it.
 * Devices call ComputeGainAndPan with a request to hear it from the listener last given to
 * SetListener.
 */
#include "Sound/AudioDevice.h"

#include "Sound/AudioLog.h"
#include "Sound/NullAudioDevice.h"
#include "Sound/SDLMixerAudioDevice.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"

DEFINE_LOG_CATEGORY(LogAudio);

namespace
{
std::unique_ptr<FAudioDevice>& MainDeviceSlot()
{
	// A function-local static is constructed on first use, so the slot is ready whichever code
	// asks first.
	static std::unique_ptr<FAudioDevice> Device;
	return Device;
}
} // namespace

// Only stores the pose; a playing sound follows it once its device computes gain and pan again.
void FAudioDevice::SetListener(const FVector& Location, const FRotator& Rotation)
{
	ListenerLocation = Location;
	ListenerRotation = Rotation;
}

// The result points into the attenuation asset, so use it at once rather than keeping it.
const FSoundAttenuationSettings* FAudioDevice::GetAttenuationFor(const FPlayedSound& Request)
{
	if (const USoundAttenuation* Attenuation = Request.AttenuationSettings.Get())
	{
		return &Attenuation->Attenuation;
	}
	if (const USoundBase* Sound = Request.Sound.Get(); Sound && Sound->AttenuationSettings)
	{
		return &Sound->AttenuationSettings->Attenuation;
	}
	return nullptr;
}

void FAudioDevice::ComputeGainAndPan(const FPlayedSound& Request, float& OutGain, float& OutPan) const
{
	const USoundBase* Sound = Request.Sound.Get();
	// Negative products become 0, but there is no upper limit here. A request at 0.5 of a sound at
	// 0.8 gives 0.4, which an attenuation of 0.5 lowers to 0.2.
	OutGain = FMath::Max(Request.VolumeMultiplier * (Sound ? Sound->VolumeMultiplier : 1.f), 0.f);
	OutPan = 0.f;
	const FSoundAttenuationSettings* Settings = GetAttenuationFor(Request);
	if (!Request.bHasLocation || !Settings)
	{
		return;
	}
	const FVector ToSound = Request.Location - ListenerLocation;
	OutGain *= Settings->Evaluate(ToSound.Size());
	if (Settings->bSpatialize)
	{
		const FVector Right = FRotationMatrix(ListenerRotation).GetScaledAxis(EAxis::Y);
		// The dot product of the unit direction and the listener's right axis: 1 directly right,
		// about 0.71 at 45 degrees, 0 straight ahead or behind. A sound at the listener's own
		// position has a zero direction and stays centred.
		OutPan = FMath::Clamp(ToSound.GetSafeNormal() | Right, -1.f, 1.f);
	}
}

std::unique_ptr<FAudioDevice> FAudioDevice::Create(EAudioDeviceType Type)
{
	if (Type == EAudioDeviceType::SDLMixer)
	{
		auto Device = std::make_unique<FSDLMixerAudioDevice>();
		FString Error;
		if (Device->Initialize(Error))
		{
			return Device;
		}
		UE_LOG(LogAudio, Warning, TEXT("Audio: %s; sounds are not played"), *Error);
	}
	// Reached for the Null type and after a failed Initialize, so callers never get a null
	// pointer.
	return std::make_unique<FNullAudioDevice>();
}

FAudioDevice& FAudioDevice::GetMainDevice()
{
	std::unique_ptr<FAudioDevice>& Slot = MainDeviceSlot();
	if (!Slot)
	{
		Slot = std::make_unique<FNullAudioDevice>();
	}
	return *Slot;
}

// Destroys the previous device, which ends references obtained from GetMainDevice. Passing null
// empties the slot, and the next GetMainDevice fills it with a null device.
void FAudioDevice::SetMainDevice(std::unique_ptr<FAudioDevice> Device)
{
	MainDeviceSlot() = MoveTemp(Device);
}

FNullAudioDevice& FAudioDevice::UseNullDevice()
{
	auto Device = std::make_unique<FNullAudioDevice>();
	// Taken before the move empties Device; the object itself stays in place, now owned by the
	// slot.
	FNullAudioDevice& Result = *Device;
	SetMainDevice(MoveTemp(Device));
	return Result;
}
