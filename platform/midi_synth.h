// The MIDI synthesizer of the machine: FluidSynth with a General MIDI soundfont, loaded when a
// script first plays music. Without a sound device the messages go nowhere while time runs on as
// usual, so that players, positions and waits behave as they do with sound.
#pragma once

#include <string>
#include <vector>

#include "platform/midi_message.h"

namespace wagora::platform {

// Makes the output ready on the first call: true when messages can be sent (to a device, or to
// silence when the machine has none); false, with the reason in `failure`, when the synthesizer
// cannot be made (no FluidSynth, no soundfont). The environment variable WAGOTO_AUDIO chooses the
// output: "null" for silence, or a FluidSynth audio driver name (alsa, pulseaudio); without it a
// running sound server or an ALSA sound card is used when there is one.
bool OpenMidiOutput(std::string& failure);
// Whether the open output reaches a sound device.
bool MidiOutputAudible();
// Sends one channel message to the open output (nothing when it is not open).
void SendMidi(const MidiMessage& message);
// Ends every sound on every channel at once.
void SilenceMidiOutput();
// Closes the output and frees the synthesizer; the next OpenMidiOutput makes it again.
void CloseMidiOutput();

// Renders `messages` (ending at `ms`, with a short tail for the last notes to fade) as a 16-bit
// stereo wave file at `path`, replaced whole. False with the reason in `failure`.
bool RenderMidiToWave(const std::vector<MidiMessage>& messages, double ms, const std::string& path,
                      std::string& failure);

}  // namespace wagora::platform
