echo in second, from %FROM%, named %0
