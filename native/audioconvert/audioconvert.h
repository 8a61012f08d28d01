/* The audio converter "audio-convert" (libaudio-convert.so): a WAV image of 16-bit PCM at
   16000 Hz on one channel to AMR-WB at 12.65 kbit/s in the storage format ("#!AMR-WB\n", then
   one frame per 20 ms; a short last frame is padded with silence). */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The AMR-WB bytes (amrSize of them), to be given back to free_memory; status 0 on success.
   On failure status is one of audioconvert::WavStatus and the result is null. */
__attribute__((visibility("default"))) uint8_t* convert_wav_to_amrwb(const uint8_t* wav, int32_t wavSize,
                                                                     int32_t* status, int32_t* amrSize);
/* Takes whatever convert_wav_to_amrwb returned, null included. */
__attribute__((visibility("default"))) void free_memory(void* memory);

#ifdef __cplusplus
}
#endif
